#pragma once
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/HeroOffers.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/HeroesHolder.h"
#include "game/data/SpritesHolder.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/menus/HeroSlot.h"
#include "game/ui/menus/UpgradeEffect.h"

namespace UI {

// Every hero of the shop table as a slot in a scrolling grid, and the selected one as a model with
// its level, attack and health. An owned hero becomes the current hero as soon as it is selected
// and can be upgraded for gold or five watched videos; a locked one can be bought for gold, gems or
// watched videos once the player's level allows it, or tried out in a match after a video.
class HeroScreen : public ScreenDefinition {
public:
    static constexpr int kVideoUpgradePrice = HeroOffers::kUpgradeVideos;
    static constexpr float kHeroStartX = -1610;
    static constexpr float kHeroSlideSeconds = 0.25f;
    // Where the slot template is registered.
    static constexpr const char* kSlotTemplate = "Prefabs/UI/HeroSlot";

    // --- settings of the template ---
    SpritesHolder spritesHolder;
    tw::Ref<tw::Text> heroNameText, lvText, attackText, healthText;
    tw::Ref<tw::Text> upgradePriceText, upgradeVideoPriceText, upgradeText, lockPriceText;
    tw::Ref<tw::Image> attackFill, hpFill;
    tw::Ref<tw::Text> maxLevelText;
    tw::Ref<tw::Transform> heroAvatarTf;
    tw::Ref<tw::GameObject> lockStateBtn, unlockStateBtn;
    tw::Ref<tw::Image> lockPriceIcon;
    tw::Ref<tw::Button> btnUnlock;
    tw::Ref<UpgradeEffect> upgradeEffect;
    tw::Ref<tw::Transform> slotParenTf;
    tw::Ref<tw::GameObject> tryBtn;  // shown for heroes the player does not own

    tw::Ref<HeroSlot> lastSelected;
    tw::Ref<tw::GameObject> currentHero;
    int currentId = -1;

    void StartUp() override;
    void OnCompleted() override;
    void OnDeactive() override;

    // --- buttons ---
    void OnClickBack();
    void OnClickShop();
    void OnClickUnlockHero();
    void OnClickUpgradeHero();
    void OnClickVideoUpgrade();
    void OnClickTryHero();

    void LoadListHero();
    void OnClearListHero();
    void OnHeroSelectedFunc(const HeroesDataSave& heroesData,
                            const HeroesHolder::HeroAsset& heroAsset, bool isLock, HeroSlot& slot);
    void CheckLockState(bool isLock, int levelHero, int heroId);
    tw::Routine waitToShowUpgradeBtn(int levelHero);
    void OnLoadHero(const HeroesDataSave& heroesData, const HeroesHolder::HeroAsset& heroAsset);
    void OnUnloadHero();
    void UnlockHero(const HeroesDataSave& newHero);
    void UpdateCalback(bool unlock);

    static std::string LockedText(int levelUnlock);

private:
    HeroSlot::OnSeletedHeroDelegate SelectionCallback();
    // Sets the selected slot up again (refreshing it and the panels).
    void Reselect();
    void RaiseLevel(HeroesDataSave& hero);
    // The upgrade's effect and the panels again, once a level has been raised.
    void ShowRaised();
    tw::RoutineHandle upgradeWait_;
};

}  // namespace UI
