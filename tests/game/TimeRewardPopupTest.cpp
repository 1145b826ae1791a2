// The play-time reward popup in the running game, fed by the reward clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/time/TestDeviceClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/rewards/TimeRewardPopup.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"
#include "tests/game/RewardPopupFixture.h"

namespace {

using Label = UI::PopupManager::labels;
using Popup = UI::TimeRewardPopup;

// Gold is 10 plus 10 a minute, gems are one for each full 20 minutes, and x2 doubles both results.
// So 60 minutes give 10 + 600 = 610 gold and 60 / 20 = 3 gems, doubled to 1220 and 6.
TEST(TimeRewardAmounts, TenGoldAMinuteOverTenAndAGemPerTwentyMinutes) {
    struct Case {
        int minutes;
        bool x2;
        int gold, gems;
    };
    // 19 and 20 minutes stand on either side of the first gem, and zero minutes still pay the base
    // 10 gold.
    for (Case c : {Case{0, false, 10, 0}, Case{0, true, 20, 0}, Case{19, false, 200, 0},
                   Case{20, false, 210, 1}, Case{60, false, 610, 3}, Case{60, true, 1220, 6},
                   Case{1440, false, 14410, 72}}) {
        EXPECT_EQ(Popup::GoldFor(c.minutes, c.x2), c.gold) << c.minutes;
        EXPECT_EQ(Popup::GemsFor(c.minutes, c.x2), c.gems) << c.minutes;
    }
    // The first argument is whole minutes and may pass 59: 125 minutes are split into 2 hours and
    // 5 minutes. RemainingText takes hours, minutes and seconds already apart.
    EXPECT_EQ(Popup::PlaytimeText(125, 7), "TOTAL PLAYTIME: <color=red>02:05:07</color>");
    EXPECT_EQ(Popup::PlaytimeText(600, 10), "TOTAL PLAYTIME: <color=red>10:00:10</color>");
    EXPECT_EQ(Popup::RemainingText(0, 59, 9), "<color=green>00:59:09</color>\nRemaining");
}

// Starts each test with a claim that is already due, and gives the tests one way to open the popup
// and wait for it.
class TimeRewardPopupTest : public RewardPopupFixture {
protected:
    static constexpr const char* kPanel = "PopupCanvas/PopupParent/TimeRewardPopup/Panel/";

    void SetUp() override {
        RewardPopupFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this has to stop here by
        // itself.
        if (HasFatalFailure()) return;
        // A one-minute period (the clock counts whole minutes), so the tests reach its end.
        UI::TimeRewardCore::Instance().NextTimeClaim = {0, 1, 0};
        // One second more than the period, so the claim button is already showing when a test
        // opens the popup.
        RunFor(61);
    }

    // Returns null when the manager gives no popup. It uses EXPECT because ASSERT cannot be used
    // in a function that returns a value; callers assert on the result instead.
    tw::Ref<Popup> Open() {
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(Label::TimeRewardPopup);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->SetIsCompleted(true);
        tw::Ref<Popup> popup(dynamic_cast<Popup*>(p));
        app.RunUntil([] { return UI::PopupManager::Instance().IsOpen(Label::TimeRewardPopup); },
                     30);
        app.Step();
        return popup;
    }
    // The plain claim button is hidden by scaling it to 0 rather than by switching it off, so the
    // tests read its scale: 0 is hidden, 1 is shown.
    static float PlainScale(const tw::Ref<Popup>& p) {
        return p->normalClaimBtn->transform().localScale().x;
    }
};

TEST_F(TimeRewardPopupTest, ThePlainClaimWaitsThreeSecondsThenPaysAndTheFullPeriodCountsDown) {
    // Starts the count from zero whatever set-up's 61 seconds added, so the popup opens on the
    // base amounts.
    UI::TimeRewardCore::Instance().totalPlaytime = 0;
    // Balances are compared with these starting values, so the test doesn't depend on what the
    // save holds.
    const int gold = DataGameManager::Instance().UserData().Gold;
    const int gems = DataGameManager::Instance().UserData().Gem;
    tw::Ref<Popup> p = Open();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->claimBtn->activeSelf());
    EXPECT_FALSE(p->remainingBtn->activeSelf());
    EXPECT_EQ(p->totalGoldText->text(), "10");
    EXPECT_EQ(p->totalGemText->text(), "0");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The last digit stays open because seconds may pass while the popup opens.
    EXPECT_EQ(p->totalPlaytimeText->text().rfind("TOTAL PLAYTIME: <color=red>00:00:0", 0), 0u);
    // 2.8 s and then 0.7 s more put one check on each side of the 3-second wait.
    RunFor(2.8);
    EXPECT_EQ(PlainScale(p), 0.f) << "hidden for 3 s";
    EXPECT_FALSE(ui.IsTappable(std::string(kPanel) + "ClaimBtn/NormalClaimButton"));
    // The outline is partly filled during the wait and empty once the button appears.
    EXPECT_GT(p->outline->fillAmount(), 0.f);
    RunFor(0.7);
    EXPECT_EQ(PlainScale(p), 1.f);
    EXPECT_EQ(p->outline->fillAmount(), 0.f);

    // 20 minutes and 5 seconds count as 20 full minutes: 10 + 200 = 210 gold and 1 gem. The two
    // frames let the open popup refresh its texts.
    UI::TimeRewardCore::Instance().totalPlaytime = 20 * 60 + 5;
    app.Step(2);
    EXPECT_EQ(p->totalGoldText->text(), "210");
    EXPECT_EQ(p->totalGemText->text(), "1");
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/NormalClaimButton")) << ui.lastError();
    // The next frame: a new period is running and the texts start again from nothing.
    EXPECT_FALSE(p->claimBtn->activeSelf());
    EXPECT_TRUE(p->remainingBtn->activeSelf());
    // A frame of the new minute has gone by; whole seconds left are shown.
    EXPECT_EQ(p->remainingTimeText->text(), "<color=green>00:00:59</color>\nRemaining");
    EXPECT_EQ(p->totalGoldText->text(), "10");
    EXPECT_EQ(p->totalGemText->text(), "0");
    RunFor(0.5);  // the counting animations
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold + 210);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gem, gems + 1);
    EXPECT_TRUE(app.log().Contains("Total Playtime: 20"));
    controls.analytics().WaitForCallbacks();
    const auto events = controls.analytics().EventsNamed("event_gold_gem");
    // One event for each currency, gold first. The amount is looked up as the last parameter, so
    // adding another after it would break these checks.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].params.back().name, "gold_in_time_reward");
    EXPECT_EQ(events[0].params.back().value, 210);
    EXPECT_EQ(events[1].params.back().name, "gem_in_time_reward");
    EXPECT_EQ(events[1].params.back().value, 1);

    // Once the period is over the claim comes back, the plain one again after 3 s.
    RunFor(61);
    EXPECT_TRUE(p->claimBtn->activeSelf());
    // About 61.5 s have run since the claim, so the one-minute period ended some 1.5 s ago, still
    // inside the 3-second wait.
    EXPECT_EQ(PlainScale(p), 0.f);
}

TEST_F(TimeRewardPopupTest, TheDoubledClaimPaysTwiceAfterAWatchedVideoAndNothingWithout) {
    // 19 minutes are worth 10 + 190 = 200 gold and no gem, so the doubled claim pays 400. The
    // minute count must still be 19 when the second video ends.
    UI::TimeRewardCore::Instance().totalPlaytime = 19 * 60;
    const int gold = DataGameManager::Instance().UserData().Gold;
    tw::Ref<Popup> p = Open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->totalGemText->text(), "0");
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/X2ClaimButton")) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    // Closing the video early pays nothing and leaves the claim open, which lets the same popup
    // try again below.
    controls.CloseAdEarly();
    app.Step(3);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold);
    EXPECT_TRUE(p->claimBtn->activeSelf());

    RunFor(1.5);  // the next video loads
    ASSERT_TRUE(ui.Tap(std::string(kPanel) + "ClaimBtn/X2ClaimButton")) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    RunFor(0.5);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gold, gold + 400);
    controls.analytics().WaitForCallbacks();
    // Two videos were shown in this test, yet a single event is expected.
    ASSERT_EQ(controls.analytics().EventsNamed("event_open_ads").size(), 1u);
    EXPECT_EQ(controls.analytics().EventsNamed("event_open_ads")[0].params.back().name,
              "x2_time_reward");
}

}  // namespace
