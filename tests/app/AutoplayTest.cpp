// The autoplay pilot from the command line: `--headless --fast --autoplay N --seed S` plays N
// matches from a fresh save through the menus, prints a line per match and a summary, and exits
// 0; a run that cannot go on says where it stood and exits non-zero. (Ten matches here: the
// sanitizer build plays about a quarter as fast as a release build, which plays thirty in well
// under a minute.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

struct MatchLine {
    int number = 0, level = 0, gold = 0, gems = 0;
    std::string turn, result;
    double seconds = 0;
};

std::vector<MatchLine> MatchLines(const std::string& output) {
    std::vector<MatchLine> out;
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        MatchLine m;
        char turn[16] = {}, result[8] = {}, tail = 0;
        if (std::sscanf(
                text.c_str(), "Match %d: level %d, %15[a-z-], %7[a-z], %lf s, +%d gold, +%d gems%c",
                &m.number, &m.level, turn, result, &m.seconds, &m.gold, &m.gems, &tail) != 7)
            continue;
        m.turn = turn;
        m.result = result;
        out.push_back(m);
    }
    return out;
}

// The level each match began with, as the match scene logs it: one line per fight started.
std::vector<int> LevelsStarted(const std::string& output) {
    std::vector<int> out;
    const std::string tag = "[info] Level: ";
    for (size_t at = output.find(tag); at != std::string::npos; at = output.find(tag, at + 1))
        out.push_back(std::atoi(output.c_str() + at + tag.size()));
    return out;
}

int LevelReached(const std::string& output) {
    const size_t at = output.find("Autoplay summary: ");
    if (at == std::string::npos) return 0;
    const size_t reached = output.find("level reached ", at);
    return reached == std::string::npos ? 0 : std::atoi(output.c_str() + reached + 14);
}

TEST(Autoplay, TenSeededMatchesFromAFreshSaveClimbTheLevelsAndSeeEveryScreen) {
    const tw::TempFolder dir("tw-autoplay");
    ASSERT_FALSE(dir.str().empty());
    const apptest::RunResult r =
        apptest::RunApp("--headless --fast --autoplay 10 --seed 7 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

    const std::vector<MatchLine> matches = MatchLines(r.output);
    ASSERT_EQ(matches.size(), 10u) << r.output;
    // Every fight of a level is reported, also one started again straight from the end popup
    // (a try-out logs no level).
    std::vector<int> reported;
    for (const MatchLine& m : matches)
        if (m.turn != "try-out") reported.push_back(m.level);
    EXPECT_EQ(reported, LevelsStarted(r.output));
    int wins = 0;
    for (size_t i = 0; i < matches.size(); ++i) {
        const MatchLine& m = matches[i];
        EXPECT_EQ(m.number, static_cast<int>(i) + 1);
        EXPECT_GT(m.seconds, 3) << "match " << m.number;
        EXPECT_LT(m.seconds, 120) << "match " << m.number;
        if (m.turn == "try-out") continue;
        EXPECT_GE(m.level, 1) << "match " << m.number;
        wins += m.result == "win";
        // A win pays, a loss does not.
        if (m.result == "win") {
            EXPECT_GT(m.gold + m.gems, 0) << "match " << m.number;
        } else {
            EXPECT_EQ(m.gold + m.gems, 0) << "match " << m.number;
        }
    }
    EXPECT_GE(wins, 5);
    EXPECT_GE(LevelReached(r.output), 5) << r.output;
    EXPECT_NE(r.output.find("crashes 0"), std::string::npos);

    // Every screen and popup a player can open, visited on purpose.
    const size_t at = r.output.find("screens and popups seen: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string seen = r.output.substr(at, r.output.find('\n', at) - at);
    for (const char* name :
         {"MainMenuScreen", "HeroScreen", "ShopScreen", "DailyRewardPopup", "TimeRewardPopup",
          "PausePopup", "EndGamePopup", "SettingPopup", "MissingGoldPopup", "UnlockHeroPopup",
          "GoHomeConfirmPopup", "ExitGameConfirmPopup"})
        EXPECT_NE(seen.find(name), std::string::npos) << name << " not in " << seen;
}

// An ad that never lets itself be closed: the pilot waits, then gives up with the place named.
TEST(Autoplay, APilotThatCannotGoOnSaysWhereAndExitsNonZero) {
    const tw::TempFolder dir("tw-autoplay");
    ASSERT_FALSE(dir.str().empty());
    const std::string ads = dir.str() + "/ads.json";
    std::ofstream(ads) << R"({"default": {"closeAfter": 100000}})";
    const apptest::RunResult r = apptest::RunApp(
        "--headless --fast --autoplay 3 --seed 7 --ads-config " + ads + " --data-dir " + dir.str());
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("Autoplay stuck at "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("an ad (Close in"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Autoplay summary: "), std::string::npos) << r.output;
}

}  // namespace
