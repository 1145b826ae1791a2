#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/GateManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/menus/UpgradeEffect.h"

namespace UI {

// The menu's first screen: the current hero with its attack and health, its next upgrade for
// gold, the path of level gates (stepping forward or back when the level changed since the path
// was last shown), and the ways on: the fight, the heroes, the shop, the daily reward, the free
// gems and the settings. On the first menu visit of a run other than the very first it may show
// the opening interstitial.
class MainMenuScreen : public ScreenDefinition {
public:
    // Key of the flag that the first app run has reached the menu.
    static constexpr const char* FIRST_PLAY_GAME = "FIRST_PLAY_GAME";
    // Where a hero model starts before it slides in, and how long the slide takes.
    static constexpr float kHeroStartX = -2028;
    static constexpr float kHeroSlideSeconds = 0.25f;
    static constexpr float kGateWaitSeconds = 0.5f;

    // --- settings of the template ---
    tw::Ref<tw::Transform> heroeParentTf;
    tw::Ref<tw::Text> heroNameText;
    tw::Ref<tw::Text> attackText, healthText;
    tw::Ref<tw::Image> attackFillAmount, healthFillAmount;
    tw::Ref<::GateManager> gateManager;
    tw::Ref<tw::Text> upgradeText;
    tw::Ref<tw::Text> upgradePrice;
    tw::Ref<tw::GameObject> upgradeBtn;
    tw::Ref<tw::GameObject> maxLevelBtn;
    tw::Ref<UpgradeEffect> upgradeEffect;

    // The hero model on show, if any.
    tw::Ref<tw::GameObject> currentHero;

    void StartUp() override;
    void OnCompleted() override;
    void OnDeactive() override;

    // --- buttons ---
    void OnClickFight();
    void OnClickChangeHero();
    void OnClickShop();
    void OnClickDailyReward();
    void OnClickTimeReward();
    void OnSpinClick();  // the settings button
    void OnClickUpgrade();

    // The missing-gold popup's answer: true when it covered the price.
    void UpdateCalback(bool unlock);

    void OnLoadHero();
    void OnUnloadHero();
    void OnLoadDataHero();
    void LoadUpgradeData();
    void LoadGate();
    void LoadAds();

private:
    tw::Routine WaitGate(bool next);
};

}  // namespace UI
