#pragma once
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SpritesHolder.h"
#include "game/progression/GateManager.h"
#include "game/rewards/SpinEngine.h"

namespace UI {

// The objects of the end-of-match popup's layout (EndGamePopupView) and its layout settings.
struct EndGamePopupParts {
    tw::Ref<tw::GameObject> winObj, loseObj;
    tw::Ref<tw::GameObject> luckyWheelObj, SpecialWheelObj;
    tw::Ref<tw::GameObject> rewardObj;
    tw::Ref<tw::GameObject> TitleRewardPopupWin;
    float titleRestY = 300;
    tw::Ref<tw::GameObject> CongratulationObj;
    tw::Ref<tw::Text> CongratulationCountText, CongratulationTitleText;
    tw::Ref<tw::Image> specialRewardIcon;
    tw::Ref<tw::GameObject> x2RewardOnBtn, x2RewardOffBtn;
    tw::Ref<tw::Image> outline;
    tw::Ref<tw::GameObject> spinLuckyBtn, spinSpecialBtn;
    tw::Ref<tw::GameObject> CloseSpecialWheelBtn;
    tw::Ref<SpinEngine> luckyWheelScript, specialWheelScript;
    // 0: the doubled-reward group; 1 next level, 2 home, 3 hero screen.
    std::array<tw::Ref<tw::GameObject>, 4> PopupWinBtns;
    // 0: keep level; 1 replay, 2 home, 3 hero screen.
    std::array<tw::Ref<tw::GameObject>, 4> PopupLoseBtns;
    tw::Ref<tw::Image> loseVideoOutline;
    tw::Ref<tw::Text> keepLevelText;
    // The payout lines; each one's parent row is what shows, hides and pops in.
    tw::Ref<tw::Text> goldText, expText, gemText;
    tw::Ref<GateManager> gateManager;
    SpritesHolder spritesHolder;
    tw::Vec2 thresholdSize{220, 220};
    float delay = 1;
};

}  // namespace UI
