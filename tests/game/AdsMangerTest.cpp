// The forced-ad decisions: the start-of-run and after-match answers from the count of videos
// the player chose to watch, the stored count and the per-run match-end count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"
#include "game/services/AdsManger.h"

using namespace tw;

namespace {

// The manager of a run whose stored count is `clicks`.
AdsManger& WithStoredClicks(int clicks) {
    // Written before Instance() is called, so a manager that reads the count while it is being
    // created already finds it.
    PlayerPrefs::SetInt(AdsManger::KEY_WATCH_VIDEO, clicks);
    return AdsManger::Instance();
}

// The manager's forcing draw answers `passes`; `asked` counts the draws.
void SetDraw(AdsManger& ads, bool passes, int& asked) {
    // The counter is captured by reference, so the caller's variable must outlive every draw; the
    // answer is copied.
    ads.SetChance([passes, &asked] {
        ++asked;
        return passes;
    });
}

TEST(AdsMangerTest, StoredKeyAndCountsStartAsTheRunBegins) {
    TestApp app;
    AdsManger& ads = WithStoredClicks(2);
    // The key is compared with its literal text because a changed key would leave counts saved
    // under the old one unread.
    EXPECT_STREQ(AdsManger::KEY_WATCH_VIDEO, "KEY_WATCH_VIDEO_JJNS%%AA");
    EXPECT_EQ(ads.CountClickVideo(), 2);
    EXPECT_EQ(ads.CountEndGame(), 1);
    ads.AddCountClickVideo();
    // The change is expected in the store at once, without a step or a save call: 2 plus one click
    // is 3, and the two reverts below bring both copies to 1.
    EXPECT_EQ(PlayerPrefs::GetInt("KEY_WATCH_VIDEO_JJNS%%AA"), 3);
    ads.RevertCountClickVideo();
    ads.RevertCountClickVideo();
    EXPECT_EQ(ads.CountClickVideo(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("KEY_WATCH_VIDEO_JJNS%%AA"), 1);
}

TEST(AdsMangerTest, ClickCountCarriesOverARestartAndTheMatchCountDoesNot) {
    const std::string dir = TestApp::MakeTempDir();
    {
        TestApp first(TestAppOptions{.dataDir = dir});
        AdsManger& ads = AdsManger::Instance();
        ads.AddCountClickVideo();
        ads.AddCountClickVideo();
        // Two losses move the match-end count from 1 to 3, so reading 1 in the second run shows
        // that it started over.
        ads.isCheckVideoLose();
        ads.isCheckVideoLose();
        first.Step();
    }
    {
        // The first app ended with its block, so the two runs share the folder one after the
        // other, as a real restart would.
        TestApp second(TestAppOptions{.dataDir = dir});
        AdsManger& ads = AdsManger::Instance();
        EXPECT_EQ(ads.CountClickVideo(), 2);
        EXPECT_EQ(ads.CountEndGame(), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(AdsMangerTest, LossAsksForAVideoFromTheThirdMatchEndWhenNoneWasWatched) {
    TestApp app;
    AdsManger& ads = WithStoredClicks(0);
    // The match-end count starts at 1 and each call raises it, so the first two answers are given
    // at 1 and 2, and the third, at 3, is the first to force a video.
    EXPECT_FALSE(ads.isCheckVideoLose());
    EXPECT_FALSE(ads.isCheckVideoLose());
    EXPECT_TRUE(ads.isCheckVideoLose());
    EXPECT_TRUE(ads.isCheckVideoLose());
    EXPECT_EQ(ads.CountEndGame(), 5);
    ads.AddCountClickVideo();
    EXPECT_FALSE(ads.isCheckVideoLose()) << "a watched video spares the forced one";
    EXPECT_EQ(ads.CountClickVideo(), 1) << "a loss never resets the count";
}

// No watched video forces the ad without a draw, one or two leave it to the draw, and three or
// more spare the player without a draw. Whatever the answer, the click count goes back to 0.
TEST(AdsMangerTest, StartOfRunDecision) {
    struct Case {
        int clicks;
        bool draw;  // what the forcing draw answers
        bool expected;
        int draws;  // how often the draw is asked
    };
    const std::vector<Case> cases = {
        {0, false, true, 0},  {1, true, true, 1},  {1, false, false, 1}, {2, true, true, 1},
        {2, false, false, 1}, {3, true, false, 0}, {7, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clicks " + std::to_string(c.clicks) + " draw " + std::to_string(c.draw));
        TestApp app;
        AdsManger& ads = WithStoredClicks(c.clicks);
        int asked = 0;
        SetDraw(ads, c.draw, asked);
        EXPECT_EQ(ads.isCheckStartGame(), c.expected);
        EXPECT_EQ(asked, c.draws);
        EXPECT_EQ(ads.CountClickVideo(), 0);
        // The default of -1 tells a stored 0 from a key that is missing.
        EXPECT_EQ(PlayerPrefs::GetInt(AdsManger::KEY_WATCH_VIDEO, -1), 0);
        EXPECT_EQ(ads.CountEndGame(), 1) << "the start of a run is no match end";
    }
}

// A win needs a match-end count of at least 3, so the rows with 0 or 1 earlier ends answer false
// without a draw. From there 0 clicks force the ad, 1 or 2 ask the draw, and 3 spare it. The
// clicks are cleared just when the draw passes: row {2, 1, true} ends at 0, row {2, 1, false}
// keeps 1.
TEST(AdsMangerTest, WinDecision) {
    struct Case {
        int endsBefore;  // match ends already decided in this run
        int clicks;
        bool draw;
        bool expected;
        int clicksAfter;
        int draws;
    };
    const std::vector<Case> cases = {
        {0, 0, true, false, 0, 0},  {1, 0, true, false, 0, 0},  {2, 0, false, true, 0, 0},
        {2, 1, true, true, 0, 1},   {2, 1, false, false, 1, 1}, {3, 2, true, true, 0, 1},
        {3, 2, false, false, 2, 1}, {2, 3, true, false, 3, 0},  {1, 1, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ends " + std::to_string(c.endsBefore) + " clicks " +
                     std::to_string(c.clicks) + " draw " + std::to_string(c.draw));
        TestApp app;
        AdsManger& ads = WithStoredClicks(c.clicks);
        // These losses run before the draw is replaced, so the counter sees just the draws of the
        // win decision.
        for (int i = 0; i < c.endsBefore; ++i)
            ads.isCheckVideoLose();  // lose answers never touch the click count
        int asked = 0;
        SetDraw(ads, c.draw, asked);
        EXPECT_EQ(ads.isCheckVideoWin(), c.expected);
        EXPECT_EQ(asked, c.draws);
        EXPECT_EQ(ads.CountClickVideo(), c.clicksAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(AdsManger::KEY_WATCH_VIDEO, -1), c.clicksAfter);
        // The count starts at 1 and the win itself adds one more: 2 earlier ends give 4.
        EXPECT_EQ(ads.CountEndGame(), c.endsBefore + 2);
    }
}

TEST(AdsMangerTest, TheSharedDrawForcesTheAdAboutHalfTheTime) {
    TestApp app;
    AdsManger& ads = WithStoredClicks(0);
    constexpr int kRuns = 4000;
    int forced = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Each decision clears the count, so this click makes it exactly 1 again, a value that
        // goes to the draw. Without it every later run would be forced.
        ads.AddCountClickVideo();  // one video watched since the last decision
        forced += ads.isCheckStartGame() ? 1 : 0;
    }
    // The bounds are 1800 and 2200 of 4000. An even draw has a standard deviation of about 32
    // here, so a chance failure is very unlikely.
    EXPECT_GT(forced, kRuns * 45 / 100);
    EXPECT_LT(forced, kRuns * 55 / 100);
}

}  // namespace
