/*
 * Shows the hero of a try-out match with its price, takes the payment and leads back to the menu.
 * The hero id comes from the runtime data, and the price is worked out afresh both for display and
 * at the tap, so an owned hero has none in either place. A purchase runs UnlockHero inside the
 * wallet commit that takes the payment, then plays an effect before leaving. The menu's opening
 * screen is chosen through ScreenManager's FirstScreen, which has to be set before the scene load
 * starts.
 */
#include "game/ui/menus/UnlockHeroPopup.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/data/DataGameManager.h"
#include "game/art/HeroRoster.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/framework/Toast.h"

namespace UI {

namespace {

// None covers a missing row, a row without a positive price and a hero already owned.
enum class PriceKind { None, Gold, Gem, Video };

struct Price {
    PriceKind kind = PriceKind::None;
    int amount = 0;
};

// The first price above zero: gold, then gems, then videos.
Price FirstPrice(const std::optional<HeroShopDataSave>& row) {
    // Only one price is ever offered: a row with gold 0, gems 50 and videos 3 costs 50 gems, and
    // its video price is ignored.
    if (!row) return {};
    if (row->buy_gold > 0) return {PriceKind::Gold, row->buy_gold};
    if (row->buy_gem > 0) return {PriceKind::Gem, row->buy_gem};
    if (row->buy_video > 0) return {PriceKind::Video, row->buy_video};
    return {};
}

// What the hero costs the player: nothing to buy when they own it already (the heroes screen
// offers try-outs of owned heroes too), so it is never sold twice.
Price PriceFor(int heroId) {
    DataGameManager& data = DataGameManager::Instance();
    if (data.UserData().CheckHeroUnlocked(heroId)) return {};
    return FirstPrice(data.GetHeroShopDataWithID(heroId));
}

// Buy uses this instead of a price remembered from LoadPrice, so the payment follows the data at
// the moment of the tap.
Price PriceOfTriedHero() {
    return PriceFor(DataGameManager::Instance().RuntimeData().tryHeroID);
}

// Progress towards a video price: with 2 videos counted and a price of 5 it reads "2/5".
std::string VideoCount(int price) {
    return std::to_string(DataGameManager::Instance().UserData().Video) + "/" +
           std::to_string(price);
}

void LoadMenu() {
    // The loading scene is the one loaded here; this name tells it where to go next, so it is set
    // first.
    LoadingBar::toSceneName = std::string(kMainMenuSceneName);
    tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
}

}  // namespace

void UnlockHeroPopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    LoadData();
}

void UnlockHeroPopup::LoadData() {
    const RuntimeDataGame& runtime = DataGameManager::Instance().RuntimeData();
    // Outside a try-out the tried hero id means nothing here, so the popup stays as the template
    // built it.
    if (!runtime.IsTryGame) return;
    SpawnHeroModel(runtime.tryHeroID);
    LoadPrice(runtime.tryHeroID);
}

void UnlockHeroPopup::SpawnHeroModel(int id) {
    tw::Transform* parent = heroTf.Get();
    if (!parent) return;
    // A second call replaces the earlier portrait instead of stacking another on top.
    if (hero) tw::Destroy(hero);
    tw::SpriteRef portrait;
    // The shared hero list comes first. The sprite holder's icons serve when that list is absent
    // or too short for the id, and an id outside both leaves the portrait empty. The test for a
    // negative id must precede the cast to size_t, which would turn it into a huge index.
    if (heroesHolder && id >= 0 && id < static_cast<int>(heroesHolder->ListHeroes.size()))
        portrait = heroesHolder->ListHeroes[static_cast<size_t>(id)].HeroIcon;
    else if (id >= 0 && id < static_cast<int>(spriteHolder.HeroIcons.size()))
        portrait = spriteHolder.HeroIcons[static_cast<size_t>(id)];
    tw::Image& model =
        tw::UiFactory::CreateImage(parent->gameObject(), "Hero", tw::Color::White(), portrait);
    // The portrait is one unit square: the scale gives its size on the canvas.
    tw::UiFactory::RectOf(model.gameObject()).Place({0.5f, 0.5f}, {1, 1});
    model.transform().SetLocalScale({kHeroScale, kHeroScale});
    hero = model.gameObject();
}

void UnlockHeroPopup::LoadPrice(int heroId) {
    const Price price = PriceFor(heroId);
    // No price: nothing to buy, so only the way back is offered, in the middle and called so.
    const bool sold = price.kind != PriceKind::None;
    if (yesBtn) yesBtn->gameObject().SetActive(sold);
    if (noBtn) {
        tw::RectTransform& rt = tw::UiFactory::RectOf(noBtn->gameObject());
        // Only x changes: beside the buy button when there is something to sell, centred when
        // there is not. The height set by the template is kept.
        rt.SetAnchoredPosition({sold ? kNoX : 0.f, rt.anchoredPosition().y});
        // The caption is a child named "Text"; if it is renamed, the button keeps its old wording.
        if (tw::Transform* label = noBtn->transform().Find("Text"))
            if (auto* text = label->gameObject().GetComponent<tw::Text>())
                text->SetText(sold ? "NO, THANKS" : "BACK");
    }
    SetButtons(true);
    switch (price.kind) {
        case PriceKind::Gold:
            if (priceIcon) priceIcon->SetSprite(spriteHolder.Gold);
            if (priceText) priceText->SetText(std::to_string(price.amount));
            break;
        case PriceKind::Gem:
            if (priceIcon) priceIcon->SetSprite(spriteHolder.Gem);
            if (priceText) priceText->SetText(std::to_string(price.amount));
            break;
        case PriceKind::Video:
            if (priceIcon) priceIcon->SetSprite(spriteHolder.Video);
            // A video price shows progress, not just a number, because it is paid over several
            // taps.
            if (priceText) priceText->SetText(VideoCount(price.amount));
            break;
        case PriceKind::None:
            if (priceText) priceText->SetText("");
            if (priceIcon) priceIcon->SetSprite(nullptr);
            break;
    }
}

void UnlockHeroPopup::SetButtons(bool interactable) {
    if (yesBtn) yesBtn->SetInteractable(interactable);
    if (noBtn) noBtn->SetInteractable(interactable);
}

void UnlockHeroPopup::OnClickYesBtn() {
    // Turned off before anything is paid, so a second tap cannot start a second purchase. Buy
    // turns the buttons back on only where the popup stays open; the other ways out leave them off
    // while the effect or the scene load runs.
    SetButtons(false);
    Buy();
}

void UnlockHeroPopup::Buy() {
    const Price price = PriceOfTriedHero();
    DataGameManager& data = DataGameManager::Instance();
    UserDataSave& user = data.UserData();
    switch (price.kind) {
        case PriceKind::Gold:
        case PriceKind::Gem: {
            const bool gold = price.kind == PriceKind::Gold;
            if (data.UserData().CheckHeroUnlocked(data.RuntimeData().tryHeroID)) return;
            // Checked against the committed balance and paid in the commit that adds the hero.
            const bool paid = data.wallet().Commit({.gold = gold ? -price.amount : 0,
                                                    .gem = gold ? 0 : -price.amount,
                                                    .apply = [this] { UnlockHero(); }});
            if (!paid) {
                // The commit was refused, so the menu will open on the shop, where the player can
                // get more.
                ScreenManager::Instance().FirstScreen = ScreenManager::labels::ShopScreen;
                LoadMenu();
                return;
            }
            if (QuillManager* quill = QuillManager::Instance())
                quill->LogBehaviour(
                    "event_gold_gem",
                    {gold ? "gold_out_buy_hero" : "gem_out_buy_hero", price.amount});
            StartRoutine(wait());
            return;
        }
        case PriceKind::Video: {
            // Too few videos yet: this tap plays one and buys nothing. With a price of 3 and 2
            // counted, the reward makes it "3/3", and the next tap takes the purchase path below.
            if (user.Video < price.amount) {
                // The reward can arrive after the popup is gone. The count is then still saved,
                // and only the label update is skipped.
                tw::Ref<UnlockHeroPopup> self(*this);
                const int amount = price.amount;
                if (QuillManager* quill = QuillManager::Instance())
                    quill->ShowRewardInGame([self, amount] {
                        DataGameManager& d = DataGameManager::Instance();
                        d.wallet().Commit({.counted = false, .apply = [&d] {
                                               d.UserData().SetVIDEO(d.UserData().Video + 1);
                                           }});
                        if (self && self->priceText) self->priceText->SetText(VideoCount(amount));
                    });
                // The buttons come back at once, without waiting for the reward, so the player can
                // also leave.
                SetButtons(true);
                return;
            }
            if (data.UserData().CheckHeroUnlocked(data.RuntimeData().tryHeroID)) return;
            // The lambda refers to local variables, so it must run before Commit returns. The
            // price comes off the count and any surplus stays: 5 videos at a price of 3 leave 2.
            data.wallet().Commit({.counted = false, .apply = [&] {
                                      UnlockHero();
                                      user.SetVIDEO(user.Video - price.amount);
                                  }});
            StartRoutine(wait());
            return;
        }
        case PriceKind::None:
            // Nothing to pay with: the way back stays open.
            SetButtons(true);
            return;
    }
}

// Runs as the apply step of Buy's commits. The hero enters the list with the level, attack and
// health of the row found, and also becomes the current hero.
void UnlockHeroPopup::UnlockHero() {
    DataGameManager& data = DataGameManager::Instance();
    const std::optional<HeroesDataSave> row =
        data.GetHeroDataWithID(data.RuntimeData().tryHeroID, 1);
    if (!row) return;
    UserDataSave& user = data.UserData();
    user.CurrentHeroID = row->id;
    user.UnlockedHeroes.push_back({row->id, row->level, row->attack, row->health});
    data.SaveUserData();
    const int id = row->id;
    // The roster has a fixed size, so an id beyond it gets a general wording instead of reading
    // past the end.
    Toast::Show((id >= 0 && id < kHeroRosterSize
                     ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                     : std::string("The hero")) +
                " is yours!");
}

// Leaves after 0.8 + 0.7 = 1.5 seconds in total. The waits use real time and the tween ignores the
// time scale, so the sequence also finishes while the game is paused.
tw::Routine UnlockHeroPopup::wait() {
    if (effectBuy) effectBuy->Play();
    co_await tw::WaitForSecondsRealtime{kEffectSeconds};
    if (tw::GameObject* panel = Popup.Get()) {
        tw::Transform& t = panel->transform();
        // The jump to 1.1 gives the panel a small pop before it shrinks to nothing.
        t.SetLocalScale({kShrinkFrom, kShrinkFrom});
        shrink_ = tw::Tweens::Scale(t, 0.f, timeDelay).SetEase(tw::Ease::OutBounce).SetUpdate(true);
    }
    co_await tw::WaitForSecondsRealtime{kLeaveSeconds};
    // Set before the call below, which loads the menu just as the refusal button does.
    ScreenManager::Instance().FirstScreen = ScreenManager::labels::HeroScreen;
    OnClickNoBtn();
}

void UnlockHeroPopup::OnClickNoBtn() {
    // FirstScreen is left as it is, so a plain refusal opens whatever screen was set before.
    LoadMenu();
}

void UnlockHeroPopup::BuildTemplate(tw::GameObject& root) {
    UnlockHeroPopup& p = root.AddComponent<UnlockHeroPopup>();
    p.ID = PopupManager::labels::UnlockHeroPopup;
    p.layer = 7;
    p.closesOnBackgroundTap = false;
    p.spriteHolder = SpritesHolder::Create();
    // Without the data manager the holder stays null, and SpawnHeroModel falls back to the sprite
    // holder.
    if (DataGameManager* data = DataGameManager::InstanceIfExists())
        p.heroesHolder = data->heroesHolder;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1300, 800}, "KEEP THIS HERO?");
    using namespace PopupLayout;
    tw::GameObject& heroSlot = tw::UiFactory::CreateNode(panel, "HeroTf");
    tw::UiFactory::RectOf(heroSlot).Place({0.5f, 0.5f}, {420, 420}, {0, 60});
    p.heroTf = heroSlot.transform();
    tw::Ref<UnlockHeroPopup> self(p);
    tw::Button& no = AddButton(panel, "NoButton", "NO, THANKS", PlainColor(), {440, kMinTouch},
                               {kNoX, -300}, [self] {
                                   if (self) self->OnClickNoBtn();
                               });
    // Mirrors the refusal at kNoX: centres at -260 and 260 with widths of 440 leave a gap of 80.
    tw::Button& yes =
        AddButton(panel, "YesButton", "", GoColor(), {440, kMinTouch}, {260, -300}, [self] {
            if (self) self->OnClickYesBtn();
        });
    // The price sits on the buy button: icon on the left, amount beside it.
    if (tw::Transform* label = yes.transform().Find("Text")) label->gameObject().SetActive(false);
    tw::Image& icon = tw::UiFactory::CreateImage(yes.gameObject(), "PriceIcon", tw::Color::White());
    tw::UiFactory::RectOf(icon.gameObject()).Place({0.5f, 0.5f}, {100, 100}, {-130, 0});
    tw::Text& price = AddText(yes.gameObject(), "PriceText", "", 56, {280, 120}, {60, 0});
    p.noBtn = no;
    p.yesBtn = yes;
    p.priceIcon = icon;
    p.priceText = price;

    tw::GameObject& fx = panel.CreateChild("EffectBuy");
    // A single burst of 80 particles at time 0, with no steady emission, started by wait(). They
    // live for at most 1 second, so the burst is over before the menu loads at 1.5.
    tw::ParticleSettings ps;
    ps.looping = false;
    ps.playOnAwake = false;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 80}};
    ps.startLifetime = {0.5f, 1.f};
    ps.startSpeed = {3, 9};
    ps.startSize = {0.2f, 0.5f};
    ps.startColor = Palette::FromHex(Palette::kGold);
    ps.startColor2 = Palette::FromHex(Palette::kHeroRing);
    p.effectBuy = fx.AddComponent<tw::ParticleSystem>(ps);
}

}  // namespace UI
