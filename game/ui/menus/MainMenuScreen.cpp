#include "game/ui/menus/MainMenuScreen.h"

#include <any>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ObjectPool.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroRoster.h"
#include "game/data/HeroesHolder.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/AdsManger.h"
#include "game/services/AudioManager.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiTemplates.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

namespace {

std::string PoolKey(int heroId) {
    return std::string(HeroesHolder::HERO_UI_OBJECTPOOL) + std::to_string(heroId);
}

void LogButton(const char* parameter) {
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogNewUser("event_start_game", {parameter, 1});
}

void LogBehaviour(const char* event, const char* parameter, int value) {
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogBehaviour(event, {parameter, value});
}

// Opens a popup by the opening protocol; none when it is open already or cannot be made.
PopupDefinition* OpenPopup(PopupManager::labels label) {
    PopupDefinition* popup = PopupManager::Instance().SetPopup(label);
    if (popup) popup->SetIsCompleted(true);
    return popup;
}

}  // namespace

void MainMenuScreen::StartUp() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->TurnOnBgMenu();
}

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
    tw::GameObject* model = ObjectPool::Get<tw::GameObject>(PoolKey(id));
    if (!model) {
        const tw::Template* t = data.GetCurrentHeroAsset().HeroUITemplate();
        if (!t) return;
        model = &InstantiateUi(*t, parent);
    }
    model->SetActive(true);
    tw::Transform& tf = model->transform();
    tf.SetParent(parent, false);
    tf.SetLocalPosition({kHeroStartX, 0});
    tf.SetLocalScale({1, 1});
    currentHero = model;
    tw::Tweens::LocalMoveX(tf, 0, kHeroSlideSeconds).SetEase(tw::Ease::Linear);
}

void MainMenuScreen::OnUnloadHero() {
    tw::GameObject* model = currentHero.Get();
    if (!model) return;
    tw::Tweens::Kill(model->transform());
    ObjectPool::Set(PoolKey(DataGameManager::Instance().UserData().CurrentHeroID), *model);
    model->SetActive(false);
    currentHero = nullptr;
}

void MainMenuScreen::OnLoadDataHero() {
    DataGameManager& data = DataGameManager::Instance();
    const HeroesDataSave* hero = data.GetCurrentHeroInfo();
    if (!hero) return;
    if (tw::Text* t = attackText.Get()) t->SetText(std::to_string(hero->attack));
    if (tw::Text* t = healthText.Get()) t->SetText(std::to_string(hero->health));
    if (tw::Text* t = heroNameText.Get()) {
        const int id = hero->id;
        t->SetText(id >= 0 && id < kHeroRosterSize
                       ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                       : std::string());
    }
    if (const std::optional<HeroesDataSave> strongest = data.GetStrongestHeroInfo()) {
        if (tw::Image* fill = attackFillAmount.Get(); fill && strongest->attack != 0)
            fill->SetFillAmount(static_cast<float>(hero->attack) / strongest->attack);
        if (tw::Image* fill = healthFillAmount.Get(); fill && strongest->health != 0)
            fill->SetFillAmount(static_cast<float>(hero->health) / strongest->health);
    }
    LoadUpgradeData();
}

void MainMenuScreen::LoadUpgradeData() {
    const HeroesDataSave* hero = DataGameManager::Instance().GetCurrentHeroInfo();
    if (!hero) return;
    const bool atTop = hero->level > 4;
    if (tw::GameObject* b = upgradeBtn.Get()) b->SetActive(!atTop);
    if (tw::GameObject* b = maxLevelBtn.Get()) b->SetActive(atTop);
    if (atTop || hero->level < 1) return;
    if (tw::Text* t = upgradeText.Get()) t->SetText("UPGRADE LV" + std::to_string(hero->level + 1));
    if (tw::Text* t = upgradePrice.Get())
        t->SetText(std::to_string(HeroScreen::priceUpdate[static_cast<size_t>(hero->level - 1)]));
}

void MainMenuScreen::RaiseLevel() {
    DataGameManager& data = DataGameManager::Instance();
    HeroesDataSave* hero = data.GetUnlockedHeroInfo(data.UserData().CurrentHeroID);
    if (!hero) return;
    if (UpgradeEffect* effect = upgradeEffect.Get()) effect->Play();
    hero->level += 1;
    if (const std::optional<HeroesDataSave> row = data.GetCurrentHeroData(hero->level)) {
        hero->attack = row->attack;
        hero->health = row->health;
    }
    data.SaveUserData();
    const int id = hero->id;
    Toast::Show((id >= 0 && id < kHeroRosterSize
                     ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                     : std::string("Hero")) +
                " is now level " + std::to_string(hero->level) + "!");
}

void MainMenuScreen::OnClickUpgrade() {
    LogButton("bt_upgrade");
    DataGameManager& data = DataGameManager::Instance();
    const HeroesDataSave* hero = data.GetUnlockedHeroInfo(data.UserData().CurrentHeroID);
    if (!hero || hero->level > 4 || hero->level < 1) return;
    const int price = HeroScreen::priceUpdate[static_cast<size_t>(hero->level - 1)];
    // Checked against the committed gold: a second tap before the count ends finds it spent.
    if (data.Commit({.gold = -price, .apply = [this] { RaiseLevel(); }})) {
        OnLoadDataHero();
        LogBehaviour("event_gold_gem", "gold_out_upgrade_hero", price);
        return;
    }
    // The missing-gold popup offers to cover the rest with gems and answers through
    // UpdateCalback.
    MissingGoldPopup::Open(price, [self = tw::Ref<MainMenuScreen>(this)](bool unlock) {
        if (MainMenuScreen* menu = self.Get()) menu->UpdateCalback(unlock);
    });
}

void MainMenuScreen::UpdateCalback(bool unlock) {
    if (!unlock) return;
    DataGameManager& data = DataGameManager::Instance();
    const HeroesDataSave* hero = data.GetUnlockedHeroInfo(data.UserData().CurrentHeroID);
    if (!hero || hero->level > 4) return;
    // The popup has taken the gold and the gems already.
    RaiseLevel();
    OnLoadDataHero();
}

// --- the gate path ---

void MainMenuScreen::LoadGate() {
    DataGameManager& data = DataGameManager::Instance();
    const int change = data.CheckGameLevel();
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
    LogButton("bt_fight");
    DataGameManager::Instance().RuntimeData().IsTryGame = false;
    LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
    tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
}

void MainMenuScreen::OnClickChangeHero() {
    LogButton("bt_change_hero");
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::HeroScreen, false);
    if (ScreenDefinition* screen = screens.GetScreenDefinition(ScreenManager::labels::HeroScreen))
        screen->SetIsCompleted(true);
}

void MainMenuScreen::OnClickShop() {
    LogButton("bt_shop");
    LogBehaviour("event_open_shop", "bt_shop", 1);
    ScreenManager& screens = ScreenManager::Instance();
    screens.SetScreen(ScreenManager::labels::ShopScreen, false);
    ScreenDefinition* screen = screens.GetScreenDefinition(ScreenManager::labels::ShopScreen);
    if (!screen) return;
    if (auto* shop = dynamic_cast<ShopScreen*>(screen))
        shop->SetLastScreen(ScreenManager::labels::MainMenuScreen);
    screen->SetIsCompleted(true);
}

void MainMenuScreen::OnClickDailyReward() {
    LogButton("bt_daily");
    OpenPopup(PopupManager::labels::DailyRewardPopup);
}

void MainMenuScreen::OnClickTimeReward() {
    LogButton("bt_free_gem");
    OpenPopup(PopupManager::labels::TimeRewardPopup);
}

void MainMenuScreen::OnSpinClick() {
    LogButton("bt_setting");
    OpenPopup(PopupManager::labels::SettingPopup);
}

}  // namespace UI
