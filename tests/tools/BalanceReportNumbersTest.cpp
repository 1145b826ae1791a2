// From the pilot's report lines to the report's numbers: two small runs whose sums are worked out
// by hand, the lines a damaged or unfinished run leaves, and report.json read back for --compare.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/BalanceReportNumbers.h"

namespace {

// Builds two pilot runs as text, one JSON object to a line, and checks what reading them, adding
// them up and writing the result out again gives. The lines go through ReadPilotRun into runs,
// AddUpRuns turns the runs into numbers, and ReportJson and ReadReportJson carry those to text and
// back. Several tests share the two constant runs, so a changed line shifts expected sums in more
// than one place. In a match line, heroes and ledger are pasted in as raw JSON, and goldHeld is
// twice gold.
std::string Match(int number, int level, const char* turn, const char* result, double seconds,
                  int gold, int levelAfter, const char* heroes, const char* ledger) {
    std::ostringstream s;
    s << R"({"match":{"number":)" << number << R"(,"level":)" << level << R"(,"turn":")" << turn
      << R"(","result":")" << result << R"(","seconds":)" << seconds << R"(,"gold":)" << gold
      << R"(,"gems":0,"levelAfter":)" << levelAfter << R"(,"playerLevel":1,"goldHeld":)" << gold * 2
      << R"(,"gemsHeld":30,"heroesAtStart":)" << heroes << R"(,"ledgerAtStart":)" << ledger
      << "}}\n";
    return s.str();
}

// Seed 1: the try-out, then level 1 won, level 2 lost (back to 1), won again, level 2 won; hero 1
// is owned from the start of match 5, so bought after four matches.
const std::string kSeed1 =
    Match(1, 0, "try-out", "loss", 70, 0, 1, "[0]",
          R"({"goldIn":100,"goldOut":0,"gemsIn":5,"gemsOut":20})") +
    Match(2, 1, "one-at-a-time", "win", 20, 200, 2, "[0]",
          R"({"goldIn":100,"goldOut":0,"gemsIn":5,"gemsOut":20})") +
    Match(3, 2, "one-at-a-time", "loss", 30, 0, 1, "[0]",
          R"({"goldIn":300,"goldOut":0,"gemsIn":5,"gemsOut":20})") +
    Match(4, 1, "one-at-a-time", "win", 24, 150, 2, "[0]",
          R"({"goldIn":300,"goldOut":0,"gemsIn":5,"gemsOut":20})") +
    Match(5, 2, "two-at-once", "win", 22, 150, 3, "[0,1]",
          R"({"goldIn":450,"goldOut":1000,"gemsIn":5,"gemsOut":20})") +
    R"({"summary":{"matches":5,"endLevel":3,"endHeroes":[0,1],"startGold":200,"startGems":50,)"
    R"("endGold":300,"endGems":35,"videosWatched":2,"errorLines":0,)"
    R"("ledger":{"goldIn":600,"goldOut":1000,"gemsIn":5,"gemsOut":20}}})"
    "\n";

// Seed 2: level 1 lost twice and won at the third try; hero 2 comes only after the last match.
const std::string kSeed2 =
    Match(1, 1, "one-at-a-time", "loss", 10, 0, 1, "[0]",
          R"({"goldIn":0,"goldOut":0,"gemsIn":0,"gemsOut":0})") +
    Match(2, 1, "one-at-a-time", "left", 12, 0, 1, "[0]",
          R"({"goldIn":0,"goldOut":0,"gemsIn":0,"gemsOut":0})") +
    Match(3, 1, "one-at-a-time", "win", 18, 100, 2, "[0]",
          R"({"goldIn":0,"goldOut":0,"gemsIn":0,"gemsOut":0})") +
    R"({"summary":{"matches":3,"endLevel":2,"endHeroes":[0,2],"videosWatched":0,)"
    R"("ledger":{"goldIn":100,"goldOut":0,"gemsIn":0,"gemsOut":0}}})"
    "\n";

// Seed 1 comes first, and the tests index seeds and boughtAfter by that order. The errors are
// checked with EXPECT because the ASSERT macros return without a value and so cannot stand in a
// function that returns one.
std::vector<PilotRun> ReadBoth() {
    std::istringstream one(kSeed1), two(kSeed2);
    PilotRunParse a = ReadPilotRun(one, 1), b = ReadPilotRun(two, 2);
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(b.error, "");
    return {a.run, b.run};
}

BalanceNumbers AddUp() {
    return AddUpRuns(ReadBoth(), 5, {5, 10},
                     {{1, "Scrapper", "1 000 gold"}, {2, "Boxer", "3 videos"}}, "shipped");
}

// Eight matches were read but seven count for levels, because seed 1's first is a try-out at level
// 0. Level 1 then has seed 1's matches 2 and 4 and seed 2's three: five matches with three wins,
// so 3 / 5 = 0.6.
TEST(BalanceNumbers, LevelsCountTheirMatchesWinsTriesAndTimesLeavingTryOutsOut) {
    const BalanceNumbers n = AddUp();
    EXPECT_EQ(n.runs, 2);
    EXPECT_EQ(n.matches, 8);
    EXPECT_EQ(n.levelMatches, 7);
    // The 30 entries are there whether a level was played or not, so level L sits at index L - 1.
    // ASSERT stops the test here, since the indexing below relies on the size.
    ASSERT_EQ(n.levels.size(), 30u);

    const LevelNumbers& one = n.levels[0];
    EXPECT_EQ(one.matches, 5);
    EXPECT_EQ(one.wins, 3);
    EXPECT_DOUBLE_EQ(one.winRate, 0.6);
    // Seed 1 won it at its first try, seed 2 at its third (a fight left for the menu is a try).
    EXPECT_EQ(one.runsWon, 2);
    EXPECT_EQ(one.runsNotWon, 0);
    // One value per run goes into tries: 1 for seed 1 and 3 for seed 2, so the median is (1 + 3) /
    // 2 = 2. Seed 1's second win of level 1, in match 4, adds no further value.
    EXPECT_DOUBLE_EQ(one.tries.median, 2);
    EXPECT_DOUBLE_EQ(one.tries.min, 1);
    EXPECT_DOUBLE_EQ(one.tries.max, 3);
    // 10 12 18 20 24 s.
    EXPECT_DOUBLE_EQ(one.seconds.median, 18);
    EXPECT_DOUBLE_EQ(one.seconds.low, 12);
    EXPECT_DOUBLE_EQ(one.seconds.high, 20);
    EXPECT_DOUBLE_EQ(one.seconds.min, 10);
    EXPECT_DOUBLE_EQ(one.seconds.max, 24);

    const LevelNumbers& two = n.levels[1];
    EXPECT_EQ(two.matches, 2);
    EXPECT_EQ(two.wins, 1);
    EXPECT_DOUBLE_EQ(two.tries.median, 2);  // seed 1 lost it once first
    // Seed 1 played it for 30 s and 22 s, and an even count takes the mean of the middle two: (30
    // + 22) / 2 = 26.
    EXPECT_DOUBLE_EQ(two.seconds.median, 26);

    EXPECT_TRUE(n.levels[4].crown);
    EXPECT_TRUE(n.levels[9].crown);
    EXPECT_FALSE(n.levels[0].crown);
    EXPECT_EQ(n.levels[4].matches, 0);
    EXPECT_EQ(n.levels[4].tries.count, 0);
}

TEST(BalanceNumbers, BandsAndSeedsAddUpAsThePilotsSummaryDoes) {
    const BalanceNumbers n = AddUp();
    ASSERT_EQ(n.bands.size(), 1u);
    EXPECT_EQ(n.bands[0].first, 1);
    EXPECT_EQ(n.bands[0].last, 5);
    EXPECT_EQ(n.bands[0].matches, 7);
    EXPECT_EQ(n.bands[0].wins, 4);
    // Seed 1's level matches took 20 + 30 + 24 + 22 = 96 s and seed 2's 10 + 12 + 18 = 40 s, so
    // 136 s over seven matches. Gold is 500 + 100 = 600 over the same seven; the try-out's 70 s
    // stay out.
    EXPECT_DOUBLE_EQ(n.bands[0].seconds, 136.0 / 7);
    EXPECT_DOUBLE_EQ(n.bands[0].gold, 600.0 / 7);

    ASSERT_EQ(n.seeds.size(), 2u);
    const SeedNumbers& one = n.seeds[0];
    EXPECT_EQ(one.seed, 1u);
    EXPECT_EQ(one.matches, 5);
    EXPECT_EQ(one.lowestLevel, 1);
    EXPECT_EQ(one.highestLevel, 2);
    EXPECT_EQ(one.levelReached, 3);
    EXPECT_EQ(one.ledger.goldIn, 600);
    EXPECT_EQ(one.ledger.goldOut, 1000);
    EXPECT_EQ(one.startGold, 200);
    EXPECT_EQ(one.endGems, 35);
    EXPECT_EQ(one.videosWatched, 2);
    EXPECT_EQ(one.levelByMatch, (std::vector<int>{1, 2, 1, 2, 3}));
    ASSERT_EQ(one.bands.size(), 1u);
    EXPECT_DOUBLE_EQ(one.bands[0].winRate, 0.75);
    EXPECT_EQ(n.seeds[1].startGold, std::nullopt);  // the summary did not give it
}

TEST(BalanceNumbers, MoneyGoesToTheMatchItWasEarnedAroundAndHeroesToWhenTheyJoined) {
    // A match line's ledger holds the totals so far at its start, so what a match brought is the
    // next match's start less its own: seed 1's match 2 gives 300 - 100 = 200. The last match runs
    // up to the summary's ledger, and the first match's start is the prelude, averaged over both
    // runs: (100 + 0) / 2 = 50.
    const BalanceNumbers n = AddUp();
    // Before the first fight: seed 1's daily reward and a booster, seed 2 nothing.
    EXPECT_DOUBLE_EQ(n.prelude.goldIn, 50);
    EXPECT_DOUBLE_EQ(n.prelude.gemsIn, 2.5);
    EXPECT_DOUBLE_EQ(n.prelude.gemsOut, 10);
    ASSERT_EQ(n.perMatch.size(), 5u);
    EXPECT_EQ(n.perMatch[0].runs, 2);
    EXPECT_DOUBLE_EQ(n.perMatch[1].goldIn, 100);  // seed 1's 200, seed 2's nothing
    EXPECT_DOUBLE_EQ(n.perMatch[2].goldIn, 50);   // seed 2's last match: to the end of its run
    EXPECT_EQ(n.perMatch[3].runs, 1);
    EXPECT_DOUBLE_EQ(n.perMatch[3].goldIn, 150);
    EXPECT_DOUBLE_EQ(n.perMatch[3].goldOut, 1000);  // the hero bought after match 4
    EXPECT_DOUBLE_EQ(n.perMatch[4].goldIn, 150);
    EXPECT_DOUBLE_EQ(n.perMatch[1].goldHeld, (400 + 0) / 2.0);
    // Every coin is counted once: the matches and what came before add up to the runs' totals.
    double goldIn = n.prelude.goldIn * 2, goldOut = n.prelude.goldOut * 2;
    // Undoes the averages by multiplying each by its own number of runs: 100 of prelude, then 0 +
    // 200 + 100 + 150 + 150, is 700, the 600 and 100 of the two summaries.
    for (const MatchNumbers& m : n.perMatch) {
        goldIn += m.goldIn * m.runs;
        goldOut += m.goldOut * m.runs;
    }
    EXPECT_DOUBLE_EQ(goldIn, 700);
    EXPECT_DOUBLE_EQ(goldOut, 1000);

    ASSERT_EQ(n.heroes.size(), 2u);
    // One entry per run in seed order, empty where the run never got the hero. Hero 1 first shows
    // in the heroes of match 5, so it was bought after 4; hero 2 shows only in seed 2's endHeroes,
    // so after its last match, 3.
    EXPECT_EQ(n.heroes[0].boughtAfter, (std::vector<std::optional<int>>{4, std::nullopt}));
    EXPECT_EQ(n.heroes[1].boughtAfter, (std::vector<std::optional<int>>{std::nullopt, 3}));
    EXPECT_EQ(n.heroes[0].spread.count, 1);
    EXPECT_DOUBLE_EQ(n.heroes[0].spread.median, 4);
}

TEST(BalanceNumbers, ARunsLinesThatAreNotAFinishedReportAreNamed) {
    const std::string good = Match(1, 1, "one-at-a-time", "win", 20, 100, 2, "[0]", "{}");
    // error is a part of the expected message, so the wording around it may change; a run that
    // parses without an error fails its case.
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {good, "the run has no summary"},
        {"", "the run has no summary"},
        {"not json\n", "line 1 is no JSON object"},
        {good + "[1,2]\n", "line 2 is no JSON object"},
        {good + R"({"other":{}})"
                "\n",
         "line 2 is neither a match nor the summary"},
        {R"({"match":{"number":1,"level":1}})"
         "\n",
         "line 1 is a match without"},
        {Match(2, 1, "one-at-a-time", "win", 20, 100, 2, "[0]", "{}"), "line 1 is match 2, not 1"},
        {good + good, "line 2 is match 1, not 2"},
        {good +
             R"({"summary":{}})"
             "\n" +
             good,
         "line 3 comes after the summary"},
        {good + R"({"summary":{}})"
                "\n"
                R"({"summary":{}})"
                "\n",
         "line 3 is a second summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        EXPECT_NE(ReadPilotRun(in, 1).error.find(c.error), std::string::npos)
            << ReadPilotRun(in, 1).error;
    }
}

TEST(BalanceNumbers, AReportReadsBackWithTheNumbersItWasWrittenWith) {
    const BalanceNumbers n = AddUp();
    const ReportParse back = ReadReportJson(ReportJson(n));
    ASSERT_TRUE(back.numbers) << back.error;
    const BalanceNumbers& b = *back.numbers;
    EXPECT_EQ(b.runs, 2);
    EXPECT_EQ(b.crowns, (std::vector<int>{5, 10}));
    EXPECT_EQ(b.tables, "shipped");
    ASSERT_EQ(b.levels.size(), 30u);
    EXPECT_DOUBLE_EQ(b.levels[0].winRate, 0.6);
    EXPECT_DOUBLE_EQ(b.levels[0].tries.max, 3);
    EXPECT_DOUBLE_EQ(b.levels[1].seconds.median, 26);
    ASSERT_EQ(b.perMatch.size(), 5u);
    EXPECT_DOUBLE_EQ(b.perMatch[3].goldOut, 1000);
    EXPECT_DOUBLE_EQ(b.prelude.gemsIn, 2.5);
    ASSERT_EQ(b.heroes.size(), 2u);
    EXPECT_EQ(b.heroes[1].boughtAfter, (std::vector<std::optional<int>>{std::nullopt, 3}));
    ASSERT_EQ(b.seeds.size(), 2u);
    EXPECT_EQ(b.seeds[0].levelByMatch, (std::vector<int>{1, 2, 1, 2, 3}));
    EXPECT_EQ(b.seeds[0].ledger.goldOut, 1000);
    EXPECT_EQ(b.seeds[1].levelReached, 2);

    // Three refusals at different depths: text that is no object, a known format with a version
    // that is not read, and a readable version whose level list is empty where 30 are written.
    EXPECT_NE(ReadReportJson("[]").error, "");
    EXPECT_NE(ReadReportJson(R"({"format":"tumbleweld balance report","version":99})")
                  .error.find("version 99"),
              std::string::npos);
    EXPECT_NE(ReadReportJson(R"({"format":"tumbleweld balance report","version":1,"levels":[]})")
                  .error.find("0 levels"),
              std::string::npos);
}

}  // namespace
