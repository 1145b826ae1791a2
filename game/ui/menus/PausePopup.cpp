/*
 * Freezes the match while the popup is up and routes its buttons to a purchase, another popup or a
 * scene. OnCompleted hides the player HUD, fills the booster cards from the shop data and requests
 * time scale 0 under kPopupScaleKey; OnClickContinue and OnClickReplay end that request, while
 * opening the settings or the home confirmation leaves it in force. BuildTemplate builds the cards
 * and stores their ids and text refs in boosterItems, which LoadBooster later fills in.
 */
#include "game/ui/menus/PausePopup.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/combat/MatchTimeScale.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/hud/PausableHud.h"
#include "game/progression/GameScenes.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/menus/BoosterPurchase.h"

namespace UI {

namespace {

PausableHud* Hud() {
    return tw::FindObjectOfType<PausableHud>();
}

}  // namespace

void PausePopup::OnActive() {
    PopupDefinition::OnActive();
}

void PausePopup::OnDeactivate() {
    PopupDefinition::OnDeactivate();
}

void PausePopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    if (PausableHud* hud = Hud()) hud->ShowPlayerUI(false);
    LoadBooster();
    // The request stays until EndTimeScale is called with the same key, so a path that resumes
    // play has to end it.
    tw::Time::RequestTimeScale(kPopupScaleKey, 0);
}

// Joins each card to its shop row by the gem id; the amount comes from BoosterPurchase::Of and the
// price from the row's price_gem. A row that isn't found is logged and skipped, so the other cards
// still fill.
void PausePopup::LoadBooster() {
    DataGameManager& data = DataGameManager::Instance();
    for (BoosterItem& item : boosterItems) {
        const std::optional<ShopDataSave> row = data.GetShopDataWithID(item.id);
        if (!row) {
            tw::Log::Error("ERROR ID DATA SHOP");
            continue;
        }
        const BoosterPurchase::Gift booster = BoosterPurchase::Of(*row);
        // Kind 0 leaves the card as it was, at first the template's X0 and 0.
        if (booster.kind == 0) continue;
        item.Count = booster.amount;
        item.Price = row->price_gem;
        if (item.countText) item.countText->SetText("X" + std::to_string(item.Count));
        if (item.priceText) item.priceText->SetText(std::to_string(item.Price));
    }
}

// Ends the pause, then has the HUD refresh its skill count and settings, since boosters can be
// bought and settings changed while the popup is open. Without a HUD in the scene the popups still
// close.
void PausePopup::OnClickContinue() {
    tw::Time::EndTimeScale(kPopupScaleKey);
    if (PausableHud* hud = Hud()) {
        hud->ShowPlayerUI(true);
        hud->UpdateSkillCount();
        hud->LoadSetting();
    }
    PopupManager::Instance().CloseAllPopup();
}

void PausePopup::OnClickReplay() {
    // Ended before the scene loads, so the reloaded match doesn't start under this popup's request
    // for 0.
    tw::Time::EndTimeScale(kPopupScaleKey);
    PrepareMatchLineUp(DataGameManager::Instance());
    tw::SceneManager::LoadScene(std::string(kMainGameplaySceneName));
}

void PausePopup::OnClickReturnHome() {
    if (PopupDefinition* p =
            PopupManager::Instance().SetPopup(PopupManager::labels::GoHomeConfirmPopup))
        p->SetIsCompleted(true);
}

void PausePopup::OnClickSetting() {
    if (PopupDefinition* p = PopupManager::Instance().SetPopup(PopupManager::labels::SettingPopup))
        p->SetIsCompleted(true);
}

void PausePopup::BuyBooster(int id) {
    BoosterPurchase::BuyForGems(id);
}

void PausePopup::BuyVideoItem(int id) {
    QuillManager* quill = QuillManager::Instance();
    if (!quill) return;
    // The callback holds only the id and looks the data manager up again when it runs, so it
    // doesn't depend on this popup still existing.
    quill->ShowRewardInGame([id] {
        DataGameManager* data = DataGameManager::InstanceIfExists();
        if (!data) return;
        const std::optional<ShopDataSave> row = data->GetShopDataWithID(id);
        if (!row) return;
        if (row->gem != 0) {
            data->wallet().AddGemWithEffect(row->gem);
            LogBehaviour("event_gold_gem", "gem_in_shop_video", row->gem);
        } else {
            BoosterPurchase::GrantForVideo(*row);
        }
    });
}

void PausePopup::BuildTemplate(tw::GameObject& root) {
    PausePopup& p = root.AddComponent<PausePopup>();
    p.ID = PopupManager::labels::PausePopup;
    p.layer = 2;
    // Returning to the match goes through CONTINUE, whose handler ends the pause and brings the
    // HUD back.
    p.closesOnBackgroundTap = false;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1560, 800}, "PAUSED");
    using namespace PopupLayout;
    tw::Ref<PausePopup> self(p);
    const tw::SpriteRef icons[3] = {GameIcons::BoosterHealth(), GameIcons::BoosterPower(),
                                    GameIcons::BoosterWeapon()};
    for (size_t i = 0; i < p.boosterItems.size(); ++i) {
        BoosterItem& item = p.boosterItems[i];
        item.id = kGemBoosterIds[i];
        item.videoId = kVideoBoosterIds[i];
        // Gives -480, 0 and 480; cards 440 wide leave gaps of 40.
        const float x = -480.f + 480.f * static_cast<float>(i);
        tw::Image& card =
            tw::UiFactory::CreatePanel(panel, "Booster" + std::to_string(i + 1), PlainColor(), 28);
        tw::UiFactory::RectOf(card.gameObject()).Place({0.5f, 0.5f}, {440, 460}, {x, 40});
        tw::GameObject& c = card.gameObject();
        tw::Image& icon = tw::UiFactory::CreateImage(c, "Icon", tw::Color::White(), icons[i]);
        tw::UiFactory::RectOf(icon.gameObject()).Place({0.5f, 0.5f}, {150, 150}, {-60, 110});
        item.countText = AddText(c, "Count", "X0", 56, {160, 100}, {110, 110});
        // Copied out so the click handlers hold plain ints rather than a reference to the loop's
        // item.
        const int gemId = item.id;
        const int videoId = item.videoId;
        // Side by side under the icon: gems on the left, a video on the right.
        tw::Button& buy =
            AddButton(c, "BuyButton", "", GoColor(), {200, kMinTouch}, {-105, -100}, [self, gemId] {
                if (!self) return;
                if (AudioManager* a = AudioManager::InstanceIfExists()) a->PlayClickButtonSound();
                self->BuyBooster(gemId);
            });
        ClicksInHandler(buy);
        // The empty caption is hidden, as the gem icon and the price take its place.
        if (tw::Transform* label = buy.transform().Find("Text"))
            label->gameObject().SetActive(false);
        tw::Image& gem = tw::UiFactory::CreateImage(buy.gameObject(), "GemIcon", tw::Color::White(),
                                                    GameIcons::Gem());
        tw::UiFactory::RectOf(gem.gameObject()).Place({0.5f, 0.5f}, {70, 70}, {-50, 0});
        item.priceText = AddText(buy.gameObject(), "Price", "0", 48, {110, 110}, {40, 0});
        tw::Button& video = AddButton(c, "VideoButton", "", VideoColor(), {200, kMinTouch},
                                      {105, -100}, [self, videoId] {
                                          if (self) self->BuyVideoItem(videoId);
                                      });
        if (tw::Transform* label = video.transform().Find("Text"))
            label->gameObject().SetActive(false);
        tw::Image& play = tw::UiFactory::CreateImage(video.gameObject(), "VideoIcon",
                                                     tw::Color::White(), GameIcons::Video());
        tw::UiFactory::RectOf(play.gameObject()).Place({0.5f, 0.5f}, {90, 90}, {-45, 0});
        AddText(video.gameObject(), "Free", "+1", 44, {100, 110}, {50, 0});
    }
    // The four buttons stand 370 apart and are 340 wide, which leaves gaps of 30; the outer edges,
    // at 555 + 170 = 725, stay inside the panel's half width of 780.
    const float y = -305;
    const float w = 340;
    AddButton(panel, "HomeButton", "HOME", StopColor(), {w, kMinTouch}, {-555, y}, [self] {
        if (self) self->OnClickReturnHome();
    });
    AddButton(panel, "ReplayButton", "REPLAY", PlainColor(), {w, kMinTouch}, {-185, y}, [self] {
        if (self) self->OnClickReplay();
    });
    AddButton(panel, "SettingButton", "SETTINGS", PlainColor(), {w, kMinTouch}, {185, y}, [self] {
        if (self) self->OnClickSetting();
    });
    AddButton(panel, "ContinueButton", "CONTINUE", GoColor(), {w, kMinTouch}, {555, y}, [self] {
        if (self) self->OnClickContinue();
    });
}

}  // namespace UI
