#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/core/DelegateManager.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class Image;
class Text;
}  // namespace tw

namespace UI {

// The play-time reward: how long the player has played since the last claim and what it is worth,
// the countdown of the running period, and once the reward is ready a doubled claim for a video
// and, 3 s later, a plain one. The reward clock decides everything; the popup listens and pays.
class TimeRewardPopup : public PopupDefinition {
public:
    static constexpr float kPlainClaimDelay = 3;
    static constexpr float kPopInSeconds = 0.4f;

    tw::Ref<tw::Text> totalPlaytimeText;
    tw::Ref<tw::Text> totalGoldText, totalGemText;
    tw::Ref<tw::Text> remainingTimeText;
    tw::Ref<tw::GameObject> claimBtn;
    tw::Ref<tw::GameObject> remainingBtn;
    tw::Ref<tw::GameObject> normalClaimBtn;
    tw::Ref<tw::Image> outline;

    // The reward of m whole minutes of play.
    static int GoldFor(int minutes, bool x2) { return (minutes * 10 + 10) * (x2 ? 2 : 1); }
    static int GemsFor(int minutes, bool x2) { return minutes / 20 * (x2 ? 2 : 1); }
    static std::string PlaytimeText(int minutes, int ss);
    static std::string RemainingText(int hh, int mm, int ss);

    void OnEnable() override;
    void OnDisable() override;
    void OnCompleted() override;

    void OnUpdateTotalPlaytimeFunc(bool end, int mm, int ss);
    void OnUpdateRemainingTimeFunc(bool end, int hh, int mm, int ss);
    void OnClaimReward(bool x2);
    void OnClickClosePopup();
    void LoadButtons();

    static void BuildTemplate(tw::GameObject& root);

private:
    void OnShowClaimBtn();
    void GetReward(bool x2);
    tw::Routine WaitForOutline(float delay);

    DelegateManager::OnUpdateTotalPlaytime::Token playtimeToken_;
    DelegateManager::OnUpdateRemainingTime::Token remainingToken_;
    tw::RoutineHandle outlineWait_;
    tw::Tween popIn_;
};

}  // namespace UI
