#pragma once
#include <any>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/SpinDataSave.h"
#include "game/progression/EndGamePopupParts.h"
#include "game/rewards/SpinEngine.h"
#include "game/ui/framework/PopupDefinition.h"

namespace UI {

// Closes every match that is not a hero try-out and owns the rest of the visit to the arena.
//
// After a win: a free lucky wheel, then a special wheel for a rewarded video (or skipped), then
// the reward panel that pays everything the wheels gave, advances the game level and offers to
// double the payout for a second video, and at last the way on (next level, home, hero screen).
// After a loss: the level falls by one unless it is a crown level, the gate map steps back, a
// video may keep the level, and the way on (replay, home, hero screen).
//
// Opened by the match: SetPopup("EndGamePopup"), LoadData({isWin}), SetIsCompleted(true).
class EndGamePopup : public PopupDefinition {
public:
    static constexpr float kSlideX = 2000;
    static constexpr float kTitleStartY = 900;
    static constexpr float kOfferSeconds = 2;

    // The layout's objects and settings, made by EndGamePopupView.
    EndGamePopupParts parts;

    // --- state of one visit ---
    bool isWin = false;
    int gold = 0, exp = 0, gem = 0;
    bool spinLuckyWheel = false, spinSpecialWheel = false;

    void LoadData(const std::vector<std::any>& datas) override;
    void OnCompleted() override;

    // --- bound to the layout's buttons ---
    void OnClickSpinLuckyWheel();
    void OnClickSpinSpecialWheel();
    void OnClickGoToReward();
    void OnClickX2Reward();
    void OnClickNextLevel();
    void OnClickReplay();
    void OnClickKeepLevel();
    void OnClickReturnHome();
    void OnClickReturnHeroScreen();

    // --- the wheels' prize receivers ---
    void GetLuckyWheelGift(int giftIndex, SpinDataSave spinData);
    void GetSpecialWheelGift(int giftIndex, SpinDataSave spinData);

private:
    void LoadPopup();
    // Lowers the level after a loss and places the gate map; returns whether to offer keeping it.
    bool LoadGate();
    void CheckReward();
    // Adds gold, gems and experience (player levels at the starting level's threshold) and
    // whatever else `apply` does, in one commit of the ledger.
    void Pay(const std::function<void()>& apply);
    void LoadCongratulationScreen(const SpinDataSave& spinData);
    void GetHero(int heroId);
    void UnlockHero(const HeroesDataSave& newHero);
    void FixedIconSize(tw::Image& icon, const tw::SpriteRef& rawSprite);
    void OnVideoX2Earned();
    void OnVideoKeepLevelEarned();
    void OnVideoSpecialEarned();
    void LeaveThroughLoading(std::string_view scene);

    tw::Routine LoadLosePopup(bool showKeepLevel);
    tw::Routine WaitGate(bool next);
    tw::Routine WaitLuckWheel(int indexReward);
    tw::Routine OnAutoGoToReward();
    tw::Routine WaitForSpecialWheel();
    tw::Routine Countdown(tw::Image* ring, bool stopWhenTaken);

    bool rewardStarted_ = false;
    // The special wheel's hero, unlocked in the payout's commit; -1 for none.
    int prizeHero_ = -1;
};

}  // namespace UI
