// The forced-ad decisions: the start-of-run and after-match answers from the count of videos
// the player chose to watch, the stored count and the per-run match-end count.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"
#include "game/services/AdsManger.h"

using namespace tw;

namespace {

// The manager of a run whose stored count is `clicks`.
AdsManger& WithStoredClicks(int clicks) {
    PlayerPrefs::SetInt(AdsManger::KEY_WATCH_VIDEO, clicks);
    return AdsManger::Instance();
}

// Whether the manager's one draw in [1, 100) falls below 50 with the shared random source as it
// is now; the source is left as it was.
bool NextDrawPasses(uint64_t seed) {
    Random::Shared().Seed(seed);
    const bool passes = Random::Shared().Range(1, 100) < 50;
    Random::Shared().Seed(seed);
    return passes;
}

// Seeds whose first draw passes and fails.
std::pair<uint64_t, uint64_t> PassingAndFailingSeeds() {
    std::optional<uint64_t> pass, fail;
    for (uint64_t seed = 1; !(pass && fail); ++seed) {
        Random::Shared().Seed(seed);
        (Random::Shared().Range(1, 100) < 50 ? pass : fail) = seed;
    }
    return {*pass, *fail};
}

TEST(AdsMangerTest, StoredKeyAndCountsStartAsTheRunBegins) {
    TestApp app;
    AdsManger& ads = WithStoredClicks(2);
    EXPECT_STREQ(AdsManger::KEY_WATCH_VIDEO, "KEY_WATCH_VIDEO_JJNS%%AA");
    EXPECT_EQ(ads.CountClickVideo(), 2);
    EXPECT_EQ(ads.CountEndGame(), 1);
    ads.AddCountClickVideo();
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
        ads.isCheckVideoLose();
        ads.isCheckVideoLose();
        first.Step();
    }
    {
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
    EXPECT_FALSE(ads.isCheckVideoLose());
    EXPECT_FALSE(ads.isCheckVideoLose());
    EXPECT_TRUE(ads.isCheckVideoLose());
    EXPECT_TRUE(ads.isCheckVideoLose());
    EXPECT_EQ(ads.CountEndGame(), 5);
    ads.AddCountClickVideo();
    EXPECT_FALSE(ads.isCheckVideoLose()) << "a watched video spares the forced one";
    EXPECT_EQ(ads.CountClickVideo(), 1) << "a loss never resets the count";
}

TEST(AdsMangerTest, StartOfRunDecision) {
    const auto [pass, fail] = PassingAndFailingSeeds();
    struct Case {
        int clicks;
        uint64_t seed;
        bool expected;
    };
    const std::vector<Case> cases = {
        {0, fail, true},  {1, pass, true},  {1, fail, false}, {2, pass, true},
        {2, fail, false}, {3, pass, false}, {7, pass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clicks " + std::to_string(c.clicks) + " seed " + std::to_string(c.seed));
        TestApp app;
        AdsManger& ads = WithStoredClicks(c.clicks);
        ASSERT_EQ(NextDrawPasses(c.seed), c.seed == pass);
        EXPECT_EQ(ads.isCheckStartGame(), c.expected);
        EXPECT_EQ(ads.CountClickVideo(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(AdsManger::KEY_WATCH_VIDEO, -1), 0);
        EXPECT_EQ(ads.CountEndGame(), 1) << "the start of a run is no match end";
    }
}

TEST(AdsMangerTest, WinDecision) {
    const auto [pass, fail] = PassingAndFailingSeeds();
    struct Case {
        int endsBefore;  // match ends already decided in this run
        int clicks;
        uint64_t seed;
        bool expected;
        int clicksAfter;
    };
    const std::vector<Case> cases = {
        {0, 0, pass, false, 0}, {1, 0, pass, false, 0}, {2, 0, fail, true, 0},
        {2, 1, pass, true, 0},  {2, 1, fail, false, 1}, {3, 2, pass, true, 0},
        {3, 2, fail, false, 2}, {2, 3, pass, false, 3}, {1, 1, pass, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ends " + std::to_string(c.endsBefore) + " clicks " +
                     std::to_string(c.clicks) + " seed " + std::to_string(c.seed));
        TestApp app;
        AdsManger& ads = WithStoredClicks(c.clicks);
        for (int i = 0; i < c.endsBefore; ++i)
            ads.isCheckVideoLose();  // lose answers never touch the click count
        ASSERT_EQ(NextDrawPasses(c.seed), c.seed == pass);
        EXPECT_EQ(ads.isCheckVideoWin(), c.expected);
        EXPECT_EQ(ads.CountClickVideo(), c.clicksAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(AdsManger::KEY_WATCH_VIDEO, -1), c.clicksAfter);
        EXPECT_EQ(ads.CountEndGame(), c.endsBefore + 2);
    }
}

}  // namespace
