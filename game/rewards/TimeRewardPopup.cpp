/*
 * Shows the running play time and what it is worth, and either the wait for the next reward or the
 * claim row. While enabled it listens to two of the reward clock's events: one refreshes the play
 * time and the amounts, the other switches between countdown and claim buttons. A claim goes from
 * a button through OnClaimReward and ClaimCountdown to GetReward, which pays out and starts the
 * next period in one wallet commit. The minutes paid for come from the store under
 * TR_TOTAL_MINUTES, not from the text on screen.
 */
#include "game/rewards/TimeRewardPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/core/Show.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/ClaimCountdown.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/framework/Toast.h"

namespace UI {

namespace {

// Pads to at least two digits: 7 gives "07", 12 stays "12". A larger value is not cut, so a wait
// of 100 hours or more still shows in full.
std::string TwoDigits(int v) {
    return (v <= 9 ? "0" : "") + std::to_string(v);
}

}  // namespace

// Takes the total minutes, not the minutes within the hour. The test against 600 is the ten-hour
// mark: 754 minutes and 5 seconds read 12:34:05, while 599 minutes start with 09.
std::string TimeRewardPopup::PlaytimeText(int minutes, int ss) {
    const int h = minutes / 60;
    const std::string hours = (minutes < 600 ? "0" : "") + std::to_string(h);
    return "TOTAL PLAYTIME: <color=red>" + hours + ":" + TwoDigits(minutes % 60) + ":" +
           TwoDigits(ss) + "</color>";
}

std::string TimeRewardPopup::RemainingText(int hh, int mm, int ss) {
    return "<color=green>" + TwoDigits(hh) + ":" + TwoDigits(mm) + ":" + TwoDigits(ss) +
           "</color>\nRemaining";
}

// The handlers hold a Ref and test it before use, so an event raised after the popup is gone does
// nothing. The tokens are kept because OnDisable needs them to take the same handlers off again;
// without that, each reopening would add another pair.
void TimeRewardPopup::OnEnable() {
    tw::Ref<TimeRewardPopup> self(*this);
    playtimeToken_ =
        DelegateManager::OnUpdateTotalPlaytimeCallback.Add([self](bool end, int mm, int ss) {
            if (self) self->OnUpdateTotalPlaytimeFunc(end, mm, ss);
        });
    remainingToken_ = DelegateManager::OnUpdateRemainingTimeCallback.Add(
        [self](bool end, int hh, int mm, int ss) {
            if (self) self->OnUpdateRemainingTimeFunc(end, hh, mm, ss);
        });
}

void TimeRewardPopup::OnDisable() {
    DelegateManager::OnUpdateTotalPlaytimeCallback.Remove(playtimeToken_);
    DelegateManager::OnUpdateRemainingTimeCallback.Remove(remainingToken_);
}

void TimeRewardPopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    LoadButtons();
}

// Restarts the delayed reveal of the plain claim button. A reveal still running is stopped first,
// otherwise two routines would drive the same button, ring and popIn_ tween.
void TimeRewardPopup::LoadButtons() {
    if (outlineWait_) StopRoutine(outlineWait_);
    outlineWait_ = StartRoutine(WaitForOutline(kPlainClaimDelay));
}

// `mm` is the whole play time in minutes. With `end` set, play time has passed its cap: the
// running text is hidden and the amounts come from the stored minutes. The amounts shown are the
// plain ones, so 45 minutes show 460 gold and 2 gems, and 0 minutes still show 10 gold.
void TimeRewardPopup::OnUpdateTotalPlaytimeFunc(bool end, int mm, int ss) {
    int m = mm;
    if (end) {
        m = tw::PlayerPrefs::GetInt(KeySaveTime::TR_TOTAL_MINUTES, 0);
        if (totalPlaytimeText) totalPlaytimeText->gameObject().SetActive(false);
    } else if (totalPlaytimeText) {
        totalPlaytimeText->gameObject().SetActive(true);
        totalPlaytimeText->SetText(PlaytimeText(m, ss));
    }
    if (totalGemText) totalGemText->SetText(std::to_string(GemsFor(m, false)));
    if (totalGoldText) totalGoldText->SetText(std::to_string(GoldFor(m, false)));
}

// With `end` set no period runs and the claim row replaces the countdown. This arrives every frame
// while the reward is ready, so OnShowClaimBtn has to come before the row is shown: it recognises
// the change by the row still being inactive, and after Show it would never restart the reveal.
void TimeRewardPopup::OnUpdateRemainingTimeFunc(bool end, int hh, int mm, int ss) {
    if (end) {
        OnShowClaimBtn();
        Show(claimBtn, true);
        Show(remainingBtn, false);
        return;
    }
    Show(claimBtn, false);
    Show(remainingBtn, true);
    if (remainingTimeText) remainingTimeText->SetText(RemainingText(hh, mm, ss));
}

void TimeRewardPopup::OnShowClaimBtn() {
    // The reward has just become ready while the popup is open.
    if (claimBtn && !claimBtn->activeSelf()) LoadButtons();
}

// The handle is cleared at the end so that LoadButtons does not try to stop a routine that has
// already finished.
tw::Routine TimeRewardPopup::WaitForOutline(float delay) {
    co_await ClaimCountdown::RevealPlainClaim(normalClaimBtn, outline, delay, kPopInSeconds,
                                              popIn_);
    outlineWait_ = {};
}

// Both claim buttons end here. The callback is told whether the claim really is doubled, and
// GetReward pays by that answer rather than by the button pressed. It may run after the popup is
// gone, hence the Ref.
void TimeRewardPopup::OnClaimReward(bool x2) {
    ClaimCountdown::Claim(x2, "x2_time_reward",
                          [self = tw::Ref<TimeRewardPopup>(*this)](bool doubled) {
                              if (self) self->GetReward(doubled);
                          });
}

void TimeRewardPopup::GetReward(bool x2) {
    const int m = tw::PlayerPrefs::GetInt(KeySaveTime::TR_TOTAL_MINUTES, 0);
    tw::Log::Info("Total Playtime: " + std::to_string(m));
    // Both amounts are worked out before the commit, because starting the next period inside it
    // sets the stored minutes to 0. For 45 minutes doubled this gives 920 gold and 4 gems; read
    // afterwards, the same claim would come to 20 gold and none.
    const int gold = GoldFor(m, x2);
    const int gems = GemsFor(m, x2);
    // Once per period, however fast the taps: the first claim starts the next period.
    if (!TimeRewardCore::TimeRewardReady()) return;
    DataGameManager& data = DataGameManager::Instance();
    // The prize, the new period and the play time it used up: one commit.
    data.wallet().Commit({.gold = gold, .gem = gems, .apply = [] {
                     if (TimeRewardCore* clock = TimeRewardCore::InstanceIfExists())
                         clock->CheckTimeToClaimTimeReward();
                 }});
    Toast::Show("Claimed: " + Toast::Describe({.gold = gold, .gems = gems}));
    LogBehaviour("event_gold_gem", "gold_in_time_reward", gold);
    LogBehaviour("event_gold_gem", "gem_in_time_reward", gems);
}

// Closes every open popup, not just this one.
void TimeRewardPopup::OnClickClosePopup() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
    PopupManager::Instance().CloseAllPopup();
}

void TimeRewardPopup::BuildTemplate(tw::GameObject& root) {
    TimeRewardPopup& p = root.AddComponent<TimeRewardPopup>();
    p.ID = PopupManager::labels::TimeRewardPopup;
    p.layer = 1;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1200, 800}, "PLAY-TIME REWARD");
    using namespace PopupLayout;
    tw::Ref<TimeRewardPopup> self(p);
    ClicksInHandler(AddButton(panel, "CloseButton", "X", StopColor(), {kMinTouch, kMinTouch},
                              {520, 320}, [self] {
                                  if (self) self->OnClickClosePopup();
                              }));
    p.totalPlaytimeText = AddText(panel, "TotalPlaytime", "", 50, {1000, 80}, {0, 210});
    // Places an icon and its number as a pair around x: for gold at -220 the icon is centred at
    // -310 and the number at -150.
    auto amount = [&](const char* name, tw::SpriteRef icon, float x) -> tw::Text& {
        tw::Image& i =
            tw::UiFactory::CreateImage(panel, std::string(name) + "Icon", tw::Color::White(), icon);
        tw::UiFactory::RectOf(i.gameObject()).Place({0.5f, 0.5f}, {110, 110}, {x - 90, 70});
        return AddText(panel, name, "0", 64, {220, 110}, {x + 70, 70});
    };
    p.totalGoldText = amount("TotalGold", GameIcons::GoldCoin(), -220);
    p.totalGemText = amount("TotalGem", GameIcons::Gem(), 260);

    // Ready: the doubled claim with its countdown ring, and the plain claim beside it.
    const ClaimCountdown::Row claim = ClaimCountdown::BuildRow(
        panel,
        {.size = {1100, 260},
         .pos = {0, -200},
         .ringSize = {460, 190},
         .x2Width = 420,
         .x2X = -250,
         .plainWidth = 380,
         .plainX = 270},
        [self] {
            if (self) self->OnClaimReward(true);
        },
        [self] {
            if (self) self->OnClaimReward(false);
        });
    p.claimBtn = claim.root;
    p.outline = claim.ring;
    p.normalClaimBtn = claim.plain.gameObject();

    // Waiting: the countdown of the running period.
    const ClaimCountdown::WaitBox wait = ClaimCountdown::BuildWaitBox(
        panel, "RemainingBtn", {800, 200}, {0, -200}, "RemainingTime", 56);
    p.remainingTimeText = wait.text;
    p.remainingBtn = wait.root;
}

}  // namespace UI
