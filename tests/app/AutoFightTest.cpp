// The developer's pilot run: `--headless --fast --autofight` plays a match of the saved level in
// game time and logs one summary line; a pilot that steers at the enemy wins level 1, one that
// stands still loses it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

using apptest::RunResult;

RunResult RunTumbleweld(const std::string& args) {
    return apptest::RunApp(args);
}

struct Summary {
    int level = 0;
    std::string result;
    double seconds = 0;
    int given = 0, taken = 0, pickUps = 0;
};

bool ParseSummary(const std::string& output, Summary& s) {
    const size_t at = output.find("Autofight: level ");
    if (at == std::string::npos) return false;
    char result[8] = {};
    const int n = std::sscanf(output.c_str() + at,
                              "Autofight: level %d, %7[a-z], %lf s, hits given %d, hits taken %d, "
                              "weapon pick-ups %d",
                              &s.level, result, &s.seconds, &s.given, &s.taken, &s.pickUps);
    s.result = result;
    return n == 6;
}

// The frames the whole run took, from the app's last line.
bool ParseFrames(const std::string& output, long long& frames) {
    const size_t at = output.find("Stopped after ");
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at, "Stopped after %lld frames", &frames) == 1;
}

TEST(AutoFight, ThePilotWinsLevelOneInGameTime) {
    const tw::TempFolder dir("tw-autofight");
    ASSERT_FALSE(dir.str().empty());
    const RunResult r = RunTumbleweld(
        "--headless --fast --seconds 90 --autofight --seed 7 --data-dir " + dir.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Summary s;
    ASSERT_TRUE(ParseSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.result, "win");
    EXPECT_GE(s.seconds, 10);
    EXPECT_LE(s.seconds, 60);
    EXPECT_GT(s.given, 0);
    // Game time, not wall time: every frame is 1/60 s of the fast clock, so the frames of the
    // whole run cover the match and the start-up before it, and it quits as the match ends.
    long long frames = 0;
    ASSERT_TRUE(ParseFrames(r.output, frames)) << r.output;
    const double runSeconds = static_cast<double>(frames) / 60.0;
    EXPECT_GE(runSeconds, s.seconds);
    EXPECT_LT(runSeconds, s.seconds + 30) << "the start-up bar and the way into the match";
}

TEST(AutoFight, APilotStandingStillLosesLevelOne) {
    const tw::TempFolder dir("tw-autofight");
    ASSERT_FALSE(dir.str().empty());
    const RunResult r = RunTumbleweld(
        "--headless --fast --seconds 90 --autofight-still --seed 7 --data-dir " + dir.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Summary s;
    ASSERT_TRUE(ParseSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.result, "loss");
    // An idle body still lands the odd passive hit, far fewer than it takes.
    EXPECT_LT(s.given, s.taken);
}

TEST(AutoFight, FastNeedsHeadless) {
    const ParseResult p = ParseAppOptions({"--fast"});
    EXPECT_FALSE(p.error.empty());
    EXPECT_TRUE(ParseAppOptions({"--headless", "--fast", "--autofight"}).error.empty());
}

}  // namespace
