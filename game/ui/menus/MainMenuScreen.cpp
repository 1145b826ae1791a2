/*
 * Fills the main menu from the player's saved data and turns its button clicks into purchases,
 * popups, screen changes and the start of a fight. OnCompleted() loads the hero model, its
 * figures, the gate path and the opening ad in that order, and OnDeactive() puts the model away
 * again. Player data is fetched from DataGameManager in each method that needs it, so a refresh is
 * simply another call to OnLoadDataHero(). The widget handles may be empty and are tested before
 * use.
 */
#include "game/ui/menus/MainMenuScreen.h"

#include <any>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/art/HeroRoster.h"
#include "game/core/ObjectPool.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroesHolder.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/AdsManger.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiTemplates.h"
#include "game/ui/menus/HeroModel.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/HeroUpgrade.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

namespace {

// Opens a popup by the opening protocol; none when it is open already or cannot be made.
PopupDefinition* OpenPopup(PopupManager::labels label) {
    PopupDefinition* popup = PopupManager::Instance().SetPopup(label);
    if (popup) popup->SetIsCompleted(true);
    return popup;
}

}  // namespace

// The menu also works without an audio manager; the music is then skipped.
void MainMenuScreen::StartUp() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->TurnOnBgMenu();
}

// The ad comes last, so the hero, the figures and the gates have been set up before anything can
// cover them.
void MainMenuScreen::OnCompleted() {
    ScreenDefinition::OnCompleted();
    OnLoadHero();
    OnLoadDataHero();
    LoadGate();
    LoadAds();
}

void MainMenuScreen::OnDeactive() {
    ScreenDefinition::OnDeactive();
    OnUnloadHero();
}

// --- the hero ---

void MainMenuScreen::OnLoadHero() {
    DataGameManager& data = DataGameManager::Instance();
    const int id = data.UserData().CurrentHeroID;
    tw::Transform* parent = heroeParentTf.Get();
    if (!parent) return;
    // The handle changes only when a model was delivered, so a failed load does not overwrite it
    // with null.
    if (tw::GameObject* model = HeroModel::SlideIn(*parent, id, data.GetCurrentHeroAsset(),
                                                   kHeroStartX, kHeroSlideSeconds))
        currentHero = model;
}

// Hands the model to HeroModel::Park() and clears the handle, so a second call without a new load
// does nothing.
void MainMenuScreen::OnUnloadHero() {
    tw::GameObject* model = currentHero.Get();
    if (!model) return;
    HeroModel::Park(*model, DataGameManager::Instance().UserData().CurrentHeroID);
    currentHero = nullptr;
}

// Refreshes the figures of the current hero and, through LoadUpgradeData(), the upgrade button. It
// is called when the menu is shown and again after a successful upgrade. With no current hero the
// widgets keep what they showed.
void MainMenuScreen::OnLoadDataHero() {
    DataGameManager& data = DataGameManager::Instance();
    const HeroesDataSave* hero = data.UserData().GetCurrentHeroInfo();
    if (!hero) return;
    if (tw::Text* t = attackText.Get()) t->SetText(std::to_string(hero->attack));
    if (tw::Text* t = healthText.Get()) t->SetText(std::to_string(hero->health));
    if (tw::Text* t = heroNameText.Get()) {
        // The id doubles as the index into the roster, so it is range-checked first; an id outside
        // it gives an empty name.
        const int id = hero->id;
        t->SetText(id >= 0 && id < kHeroRosterSize
                       ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                       : std::string());
    }
    // The bars compare the hero with the strongest one: an attack of 30 against 120 fills a
    // quarter. The cast keeps the fraction, and a strongest value of zero leaves the bar as it is
    // instead of dividing by zero.
    if (const std::optional<HeroesDataSave> strongest = data.GetStrongestHeroInfo()) {
        if (tw::Image* fill = attackFillAmount.Get(); fill && strongest->attack != 0)
            fill->SetFillAmount(static_cast<float>(hero->attack) / strongest->attack);
        if (tw::Image* fill = healthFillAmount.Get(); fill && strongest->health != 0)
            fill->SetFillAmount(static_cast<float>(hero->health) / strongest->health);
    }
    LoadUpgradeData();
}

void MainMenuScreen::LoadUpgradeData() {
    const HeroesDataSave* hero = DataGameManager::Instance().UserData().GetCurrentHeroInfo();
    if (!hero) return;
    // The two buttons share one place on the screen, and this flag shows one and hides the other.
    const bool atTop = hero->level >= UserDataSave::kMaxHeroLevel;
    if (tw::GameObject* b = upgradeBtn.Get()) b->SetActive(!atTop);
    if (tw::GameObject* b = maxLevelBtn.Get()) b->SetActive(atTop);
    const std::optional<int> price = HeroUpgrade::GoldPrice(hero->level);
    // Without a price the two texts are left as they were.
    if (!price) return;
    // The caption names the level to be bought, so a hero at level 1 shows "UPGRADE LV2".
    if (tw::Text* t = upgradeText.Get()) t->SetText("UPGRADE LV" + std::to_string(hero->level + 1));
    if (tw::Text* t = upgradePrice.Get()) t->SetText(std::to_string(*price));
}

// A purchase can finish in two ways. If BuyWithGold() returns true, the figures are refreshed at
// once; otherwise the refresh is left to UpdateCalback(), which runs if the missing-gold popup
// answers.
void MainMenuScreen::OnClickUpgrade() {
    LogNewUser("event_start_game", "bt_upgrade", 1);
    const int heroId = DataGameManager::Instance().UserData().CurrentHeroID;
    // The missing-gold popup offers to cover the rest with gems and answers through
    // UpdateCalback.
    const bool raised = HeroUpgrade::BuyWithGold(
        heroId,
        [this] {
            if (UpgradeEffect* effect = upgradeEffect.Get()) effect->Play();
        },
        [self = tw::Ref<MainMenuScreen>(this)](bool unlock) {
            if (MainMenuScreen* menu = self.Get()) menu->UpdateCalback(unlock);
        });
    if (raised) OnLoadDataHero();
}

// Second half of a purchase that OnClickUpgrade() could not finish with gold alone. If the raise
// does not go through, neither the effect nor the figures are touched.
void MainMenuScreen::UpdateCalback(bool unlock) {
    // The popup has taken the gold and the gems already.
    if (!HeroUpgrade::RaiseAfterCovered(unlock,
                                        DataGameManager::Instance().UserData().CurrentHeroID))
        return;
    if (UpgradeEffect* effect = upgradeEffect.Get()) effect->Play();
    OnLoadDataHero();
}

// --- the gate path ---

void MainMenuScreen::LoadGate() {
    // Shows the path at the neighbouring level first and then lets it step to the current one. On
    // arriving at level 5 with a positive change, the path is loaded at 4 and WaitGate(true) moves
    // it forward; with a negative change it is loaded at 6 and moved back. Only the sign counts,
    // so a jump over several levels still plays a single step.
    DataGameManager& data = DataGameManager::Instance();
    const int change = data.RuntimeData().CheckGameLevel(data.UserData().CurrentGameLevel);
    ::GateManager* gates = gateManager.Get();
    if (!gates) return;
    const int level = data.UserData().CurrentGameLevel;
    if (change > 0) {
        gates->LoadGate(level - 1);
        StartRoutine(WaitGate(true));
    } else if (change < 0) {
        gates->LoadGate(level + 1);
        StartRoutine(WaitGate(false));
    } else {
        gates->LoadGate();
    }
}

// Pauses for half a second so the old position can be seen, then takes the step. The gate handle
// is read only after the wait, because the map may have been destroyed in the meantime.
tw::Routine MainMenuScreen::WaitGate(bool next) {
    co_await tw::WaitForSeconds{kGateWaitSeconds};
    ::GateManager* gates = gateManager.Get();
    if (!gates) co_return;
    if (next)
        gates->NextGate();
    else
        gates->PreGate();
}

// --- the opening ad ---

void MainMenuScreen::LoadAds() {
    // This check comes before the stored flag, so when it fails the flag is neither read nor
    // written.
    if (!DataGameManager::Instance().RuntimeData().CheckStartGame()) return;
    if (tw::PlayerPrefs::GetInt(FIRST_PLAY_GAME, 0) == 0) {
        // No advertisement in the very first app run.
        tw::PlayerPrefs::SetInt(FIRST_PLAY_GAME, 1);
        return;
    }
    if (AdsManger::Instance().isCheckStartGame())
        if (QuillManager* quill = QuillManager::Instance()) quill->ShowPopupOpen([] {});
}

// --- the ways on ---

void MainMenuScreen::OnClickFight() {
    LogNewUser("event_start_game", "bt_fight", 1);
    DataGameManager::Instance().RuntimeData().IsTryGame = false;
    // The fight is reached by way of the loading scene, which is the one loaded here. The
    // destination has to be set before that call.
    LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
    tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
}

void MainMenuScreen::OnClickChangeHero() {
    LogNewUser("event_start_game", "bt_change_hero", 1);
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::HeroScreen, false);
    if (ScreenDefinition* screen = screens.GetScreenDefinition(ScreenManager::labels::HeroScreen))
        screen->SetIsCompleted(true);
}

void MainMenuScreen::OnClickShop() {
    LogNewUser("event_start_game", "bt_shop", 1);
    // Clicks on the gem pill arrive here too, so both ways into the shop are logged as "bt_shop".
    LogBehaviour("event_open_shop", "bt_shop", 1);
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::ShopScreen, false);
    ScreenDefinition* screen = screens.GetScreenDefinition(ScreenManager::labels::ShopScreen);
    if (!screen) return;
    // The shop is told which screen it was opened from before it is marked as completed. The cast
    // skips this step if the definition is of another type.
    if (auto* shop = dynamic_cast<ShopScreen*>(screen))
        shop->SetLastScreen(ScreenManager::labels::MainMenuScreen);
    screen->SetIsCompleted(true);
}

void MainMenuScreen::OnClickDailyReward() {
    LogNewUser("event_start_game", "bt_daily", 1);
    OpenPopup(PopupManager::labels::DailyRewardPopup);
}

void MainMenuScreen::OnClickTimeReward() {
    LogNewUser("event_start_game", "bt_free_gem", 1);
    OpenPopup(PopupManager::labels::TimeRewardPopup);
}

// Opens the settings popup; the layout ties it to the gear button.
void MainMenuScreen::OnSpinClick() {
    LogNewUser("event_start_game", "bt_setting", 1);
    OpenPopup(PopupManager::labels::SettingPopup);
}

}  // namespace UI
