// The time scale has one owner: slow motions and pauses ask for a scale under their own key, the
// strongest (lowest) wins, and one ending never cancels another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {

struct Ask {
    const char* key;
    float scale;
};
// What the match asks for: two fighters' hit windows, the fatal hit's, the pause popup, an ad and
// the app going to the background.
constexpr std::array<Ask, 6> kAsks{{
    {"hit window A", 0.5f},
    {"hit window B", 0.5f},
    {"knock-out", 0.25f},
    {"popup", 0},
    {"ad", 0},
    {"pause", 0},
}};

TEST(TimeScale, RequestsInAnyOrderEndAtOneAndTheStrongestAlwaysHolds) {
    TestApp app;
    std::array<int, kAsks.size()> order{0, 1, 2, 3, 4, 5};
    int runs = 0;
    do {
        // Begun in table order, ended in every order: after each end the scale is what the
        // requests still running ask for, and the last end leaves the game at full speed.
        for (const Ask& a : kAsks)
            Time::RequestTimeScale(a.key, a.scale);
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.f);
        std::array<bool, kAsks.size()> running{};
        running.fill(true);
        for (int index : order) {
            Time::EndTimeScale(kAsks[static_cast<size_t>(index)].key);
            running[static_cast<size_t>(index)] = false;
            float expected = 1;
            for (size_t i = 0; i < kAsks.size(); ++i)
                if (running[i]) expected = std::min(expected, kAsks[i].scale);
            ASSERT_FLOAT_EQ(Time::timeScale(), expected) << "after ending " << kAsks[index].key;
        }
        ++runs;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 720);
}

TEST(TimeScale, AKeyAskedAgainReplacesItselfAndAnEndedKeyEndsOnlyOnce) {
    TestApp app;
    Time::RequestTimeScale("hit window A", 0.5f);
    Time::RequestTimeScale("hit window A", 0.25f);  // the same fighter's fatal hit
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    Time::RequestTimeScale("hit window B", 0.5f);
    Time::EndTimeScale("hit window A");
    Time::EndTimeScale("hit window A");  // a second end of the same window changes nothing
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(Time::HasTimeScaleRequest("hit window B"));
    Time::EndTimeScale("hit window B");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(Time::HasTimeScaleRequest("hit window B"));
}

TEST(TimeScale, TheAppInTheBackgroundOrUnfocusedRunsNoGameTime) {
    TestApp app(TestAppOptions{.frameTime = 0.02});
    app.Step();
    const double before = Time::time();
    app.engine().SendApplicationFocus(false);
    app.engine().SendApplicationPause(true);
    app.Step(10);
    EXPECT_DOUBLE_EQ(Time::time(), before);
    // Back in front but still without the focus: still stopped.
    app.engine().SendApplicationPause(false);
    app.Step(5);
    EXPECT_DOUBLE_EQ(Time::time(), before);
    app.engine().SendApplicationFocus(true);
    app.Step(5);
    EXPECT_NEAR(Time::time() - before, 0.1, 1e-6);
}

}  // namespace
