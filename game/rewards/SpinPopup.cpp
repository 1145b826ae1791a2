/*
 * Runs a popup with two separate prize displays: a ring of six lights chased by SpinRoutine, and a
 * rotating LuckyWheel that reports through a callback. They keep separate busy flags, so both can
 * run at once, and both write their outcome to the one resultText. BuildTemplate creates the node
 * tree, binds the parts to the components and connects the buttons; the button handlers hold a
 * tw::Ref to the popup and test it before use.
 */
#include "game/rewards/SpinPopup.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/rewards/ItemNewSpin.h"
#include "game/rewards/LuckyWheel.h"
#include "game/rewards/SpinItem.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/framework/UIButton.h"

namespace UI {

void SpinPopup::OnSpinClick() {
    if (spinning_) return;
    // Raised here and not in the routine, so a second tap in the same frame is ignored.
    spinning_ = true;
    StartRoutine(SpinRoutine());
}

tw::Routine SpinPopup::SpinRoutine() {
    // Every light has been drawn once: the draw starts over with all six.
    if (rdList.empty())
        for (int i = 0; i < kLights; ++i)
            rdList.push_back(i);
    // r is a position in rdList, not a light: with {0, 2, 5} left, r = 1 stops on index 2, shown
    // to the player as light 3.
    const int r = tw::Random::Shared().Range(0, static_cast<int>(rdList.size()));
    for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t i = 0; i < itemList.size(); ++i) {
            ItemNewSpin* light = itemList[i].Get();
            // A light that won an earlier spin is locked, so this call leaves it burning as the
            // chase passes over it.
            if (light) light->ShowLight(delayTime);
            // The earlier passes are run in full; only the last may stop. The light's index is
            // compared with the drawn entry, since positions in rdList shift as winners are
            // removed.
            if (pass == kPasses - 1 && static_cast<int>(i) == rdList[static_cast<size_t>(r)]) {
                // Removing the winner keeps it out of the draw until the other lights have had
                // their turn and the list is refilled.
                rdList.erase(rdList.begin() + r);
                if (light) light->SetReward();
                tw::Log::Info("Qua so: " + std::to_string(i + 1));
                if (resultText)
                    resultText->SetText("Light <color=#FFC531>" + std::to_string(i + 1) +
                                        "</color>!");
                // The popup stays busy for one more step after the stop, so a tap in that time
                // starts nothing.
                co_await tw::WaitForSeconds{delayTime};
                spinning_ = false;
                co_return;
            }
            co_await tw::WaitForSeconds{delayTime};
        }
    }
    // Reached when no light matched the drawn entry, as when itemList holds fewer lights than
    // kLights; without it the button would stay dead.
    spinning_ = false;
}

void SpinPopup::OnClickLuckySpin() {
    LuckyWheel* wheel = luckyWheel.Get();
    if (!wheel) return;
    tw::Ref<SpinPopup> self(*this);
    // While the wheel is turning Spin returns false and keeps its current receiver, so an extra
    // tap changes nothing.
    wheel->Spin([self](int index, const SpinDataSave& row) {
        if (!self || !self->resultText) return;
        // Same order of choice as LuckyWheel::BuildSlots, so the text agrees with the slot: gold
        // wins over gem, and a row with neither counts as 1 gold. Gold 0 and gem 5 read "X5 gems".
        const bool gem = row.gold == 0 && row.gem != 0;
        const int amount = row.gold != 0 ? row.gold : gem ? row.gem : 1;
        self->resultText->SetText("Slot " + std::to_string(index + 1) +
                                  ": <color=" + (gem ? "#3FE0FF" : "#FFC531") + ">X" +
                                  std::to_string(amount) + (gem ? " gems" : " gold") + "</color>");
    });
}

void SpinPopup::OnClickClosePopup() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
    // Closes every open popup, not just this one.
    PopupManager::Instance().CloseAllPopup();
}

namespace {

// The height of both SPIN buttons and the side of the square close button.
constexpr float kMinTouch = 150;

tw::RectTransform& Rect(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

// `pos` is an offset from the parent's centre. The button is returned so that the caller can set
// it up further, as is done for the close button.
tw::Button& AddButton(tw::GameObject& parent, const std::string& name, const std::string& label,
                      tw::Color color, tw::Vec2 size, tw::Vec2 pos, std::function<void()> onClick) {
    tw::Button& b = UI::CreateUIButton(parent, name, label, color, size);
    Rect(b.gameObject()).Place({0.5f, 0.5f}, size, pos);
    b.onClick.AddListener(std::move(onClick));
    return b;
}

// One light of the six-light ring.
ItemNewSpin& BuildLight(tw::GameObject& parent, int i, tw::Vec2 at) {
    constexpr float kSize = 130;
    tw::GameObject& slot = tw::UiFactory::CreateNode(parent, "Light" + std::to_string(i + 1));
    Rect(slot).Place({0.5f, 0.5f}, {kSize, kSize}, at);
    // A corner radius of half the side turns the square panels into discs. The negative insets let
    // the glow reach 12 units beyond the slot on each side, 154 across around a face of 130.
    tw::Image& light =
        tw::UiFactory::CreatePanel(slot, "Glow", Palette::FromHex(0xFFF6B0), kSize / 2);
    Rect(light.gameObject()).Stretch(-12, -12, -12, -12);
    light.gameObject().SetActive(false);
    tw::Image& face =
        tw::UiFactory::CreatePanel(slot, "Face", Palette::FromHex(Palette::kNight), kSize / 2);
    Rect(face.gameObject()).Stretch();
    tw::Image& highlight = tw::UiFactory::CreatePanel(
        slot, "HighLight", Palette::FromHex(Palette::kGreen, 0.6f), kSize / 2);
    Rect(highlight.gameObject()).Stretch(4, 4, 4, 4);
    highlight.gameObject().SetActive(false);
    tw::Text& number = tw::UiFactory::CreateText(slot, "Number", std::to_string(i + 1), 56);
    Rect(number.gameObject()).Stretch();
    ItemNewSpin& item = slot.AddComponent<ItemNewSpin>();
    // Only the parts the chase needs are bound. imgIcon and objLock stay unset, since the code
    // here calls just ShowLight and SetReward on these lights and writes the number itself.
    item.txtValue = number;
    item.objLight = light.gameObject();
    item.objHighLight = highlight.gameObject();
    return item;
}

// One slot of the rotating wheel: an icon above its amount.
void BuildWheelSlot(tw::GameObject& slot) {
    Rect(slot).SetSizeDelta({120, 130});
    tw::Image& icon = tw::UiFactory::CreateImage(slot, "Icon", tw::Color::White());
    Rect(icon.gameObject()).Place({0.5f, 0.5f}, {70, 70}, {0, 22});
    icon.SetPreserveAspect(true);
    tw::Text& amount = tw::UiFactory::CreateText(slot, "Amount", "X0", 30);
    Rect(amount.gameObject()).Place({0.5f, 0.5f}, {130, 44}, {0, -38});
    // LuckyWheel::BuildSlots looks for this component right after the template has run; without it
    // the slot would stay blank and show no prize.
    SpinItem& item = slot.AddComponent<SpinItem>();
    item.icon = icon;
    item.amountText = amount;
    // Matches the 70 × 70 box given to the icon above, in place of the larger default limit.
    item.thresholdSize = {70, 70};
}

}  // namespace

void SpinPopup::BuildTemplate(tw::GameObject& root) {
    SpinPopup& p = root.AddComponent<SpinPopup>();
    p.ID = PopupManager::labels::SpinNewPopup;
    p.layer = 4;
    tw::Image& dimmer = tw::UiFactory::CreateImage(root, "Background", tw::Color::Clear());
    Rect(dimmer.gameObject()).Stretch();
    tw::Image& panel = tw::UiFactory::CreatePanel(root, "Panel", tw::Color::RGBA(48, 36, 96), 36);
    Rect(panel.gameObject()).Place({0.5f, 0.5f}, {1600, 800}, {0, 50});
    p.Popup = panel.gameObject();
    p.background = dimmer;
    tw::GameObject& pg = panel.gameObject();
    tw::Text& title =
        tw::UiFactory::CreateText(pg, "Title", "SPIN", 64, Palette::FromHex(Palette::kGold));
    Rect(title.gameObject()).Place({0.5f, 1}, {800, 100}, {0, -20});
    tw::Ref<SpinPopup> self(p);

    // Left: the six lights on a ring.
    tw::GameObject& ring = tw::UiFactory::CreateNode(pg, "LightRing");
    Rect(ring).Place({0.5f, 0.5f}, {560, 560}, {-400, 20});
    for (int i = 0; i < kLights; ++i) {
        // Sine for x and cosine for y start the ring at the top and run clockwise: light 0 sits at
        // {0, 210}, light 1, 60 degrees on, at about {182, 105}. Index order is therefore also the
        // chase order.
        const float a = static_cast<float>(i) * 6.2831853f / kLights;
        p.itemList.emplace_back(BuildLight(ring, i, {210 * std::sin(a), 210 * std::cos(a)}));
    }
    AddButton(ring, "SpinButton", "SPIN", Palette::FromHex(Palette::kGo), {240, kMinTouch}, {0, 0},
              [self] {
                  if (self) self->OnSpinClick();
              });

    // Right: the rotating wheel with its arrow above.
    tw::GameObject& wheelArea = tw::UiFactory::CreateNode(pg, "LuckyWheel");
    Rect(wheelArea).Place({0.5f, 0.5f}, {560, 560}, {380, 20});
    tw::Image& board = tw::UiFactory::CreateImage(
        wheelArea, "Board", Palette::FromHex(Palette::kDusk), tw::Shapes::Circle(256));
    Rect(board.gameObject()).Stretch();
    // The wheel turns this node and hangs its slots under it; the board and the arrow are its
    // siblings, so they stay still.
    tw::GameObject& hub = tw::UiFactory::CreateNode(wheelArea, "Pivot");
    Rect(hub).Place({0.5f, 0.5f}, {10, 10});
    tw::Text& arrowMark = tw::UiFactory::CreateText(wheelArea, "Arrow", "V", 64,
                                                    Palette::FromHex(Palette::kEnemyRing));
    Rect(arrowMark.gameObject()).Place({0.5f, 1}, {80, 80}, {0, 40});
    LuckyWheel& wheel = wheelArea.AddComponent<LuckyWheel>();
    wheel.spinType = LuckyWheel::Type::Lucky;
    wheel.spritesHolder = SpritesHolder::Create();
    wheel.ItemCount = 8;
    // In UI units, not the default 1.5. Slots 130 tall then span 140 to 270 from the centre,
    // inside the board's radius of 280.
    wheel.adjusted = 205;
    wheel.pivot = hub.transform();
    // Only the rotation of this transform is read. The area's up direction points at its top edge,
    // where the arrow mark is placed.
    wheel.arrow = wheelArea.transform();
    // Needed before the wheel's Start, which builds the slots with it.
    wheel.slotTemplate = &BuildWheelSlot;
    p.luckyWheel = wheel;
    AddButton(wheelArea, "SpinButton", "SPIN", Palette::FromHex(Palette::kVideo), {220, kMinTouch},
              {0, 0}, [self] {
                  if (self) self->OnClickLuckySpin();
              });

    tw::Text& result = tw::UiFactory::CreateText(pg, "Result", "Tap SPIN", 46);
    // Both result messages carry color tags, which need rich text to act as markup.
    result.SetRichText(true);
    Rect(result.gameObject()).Place({0.5f, 0}, {900, 90}, {0, 30});
    p.resultText = result;
    PopupLayout::ClicksInHandler(AddButton(pg, "CloseButton", "X", Palette::FromHex(Palette::kStop),
                                           {kMinTouch, kMinTouch}, {720, 320}, [self] {
                                               if (self) self->OnClickClosePopup();
                                           }));
}

}  // namespace UI
