// What the autoplay report adds up: the gold and gems of the analytics log, and the per-band
// summary of the matches.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/autoplay/AutoplayReport.h"
#include "engine/testing/TempFolder.h"

namespace {

TEST(AutoplayLedger, TheLogsGoldAndGemEventsAddUpAndTheWheelsShareOfAWinCountsOnce) {
    const tw::TempFolder dir("tw-ledger");
    ASSERT_FALSE(dir.str().empty());
    const std::string path = dir.str() + "/analytics.jsonl";
    {
        // The inner block closes the stream, so the whole log is on disk before it is read back.
        std::ofstream log(path);
        log << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gold_in_spin":150}})"
            << "\n"
            << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gem_in_spin":10}})"
            << "\n"
            << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gold_in_win_level":150}})"
            << "\n"
            << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gold_out_buy_hero":1200}})"
            << "\n"
            << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gem_out_booster":20}})"
            << "\n"
            // Not gold or gems, or not an event line: ignored.
            << R"({"time":"t","name":"event_booster_collect","params":{"level":0,"in_booster_1":3}})"
            << "\n"
            << R"({"time":"t","userProperty":"user_level","value":"3"})"
            << "\n"
            << "not json at all\n"
            << R"({"time":"t","name":"event_gold_gem","params":{"level":0,"gold_in_time_reward":"5"}})"
            << "\n";
    }
    const GoldGemLedger l = LedgerFromAnalyticsLog(path);
    // 150, not 300: the spin line and the win line report the same gold. Nor is it 155, because
    // the time reward's "5" is a string and not a number.
    EXPECT_EQ(l.goldIn, 150);
    EXPECT_EQ(l.goldOut, 1200);
    EXPECT_EQ(l.gemsIn, 10);
    EXPECT_EQ(l.gemsOut, 20);
}

TEST(AutoplayReport, TheSummaryGivesEachLevelBandItsWinRateLengthAndPayLeavingTryOutsOut) {
    AutoplayReport r;
    // The fields are number, level, turn, result, seconds, gold and gems. Levels 1-5 get one win
    // in two matches (50%), (20 + 30) / 2 = 25 s and 200 / 2 = 100 gold. Counting the try-out
    // there would make that 33% and 36.7 s.
    r.matches = {{1, 1, "one-at-a-time", "win", 20, 200, 0},
                 {2, 2, "one-at-a-time", "loss", 30, 0, 0},
                 {3, 0, "try-out", "loss", 60, 0, 0},
                 {4, 6, "two-at-once", "win", 25, 100, 5}};
    r.videosWatched = 2;
    r.endLevel = 7;
    const std::string s = r.Summary(GoldGemLedger{300, 0, 5, 0});
    // The try-out still counts among the 4 matches, but its level 0 does not widen the range 1-6.
    // The level reached is endLevel, 7, not the highest level played.
    EXPECT_NE(s.find("Autoplay summary: 4 matches, levels played 1-6, level reached 7\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("  levels 1-5: 2 matches, win rate 50%, 25.0 s a match, 100 gold a match\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("  levels 6-10: 1 matches, win rate 100%, 25.0 s a match, 100 gold a match\n"),
              std::string::npos)
        << s;
    // The ledger passed in gives 300 gold and 5 gems earned, which here equals what the matches
    // paid: 200 + 100 gold and 5 gems.
    EXPECT_NE(s.find("gold earned 300, spent 0; gems earned 5, spent 0"), std::string::npos);
    EXPECT_NE(s.find("videos watched 2, error lines 0, crashes 0"), std::string::npos);
    // AutoplayTest reads lines of this form back with sscanf, so a change of wording has to be
    // made there too.
    EXPECT_EQ(AutoplayReport::Line(r.matches[3]),
              "Match 4: level 6, two-at-once, win, 25.0 s, +100 gold, +5 gems");
}

}  // namespace
