// balance_report's command line: what it refuses, and why, before any game is started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tools/BalanceReportOptions.h"

namespace {

namespace fs = std::filesystem;

// Feeds command lines to BalanceReportArgs as lists of words and checks the reason each refusal
// gives. The work has two stages, kept apart here: Parse judges the words, and CheckInputs then
// looks on disk at what the parsed options name. The first table holds words that Parse refuses;
// the last test builds good, damaged and missing inputs in a temp folder for lines that Parse
// accepts. Messages are matched as substrings, so a row may quote just the telling part.
struct BadArgs {
    std::vector<std::string> args;
    const char* message;
};

// The rows sit at the edges of the rules: 1001 is one past the most matches, 1-5000 is well formed
// but holds 5000 seeds, and the 20 digit seed is too big for 64 bits and must be refused rather
// than wrapped. An empty value counts as no value, and --seed is not taken as a short form of
// --seeds.
const BadArgs kBadArgs[] = {
    {{}, "name the OUT folder"},
    {{"--seeds", "1-9"}, "name the OUT folder"},
    {{"out", "more"}, "one OUT folder only"},
    {{"out", "--seeds"}, "--seeds needs a value"},
    {{"out", "--seeds", ""}, "--seeds needs a value"},
    {{"out", "--seeds", "9-1"}, "--seeds 9-1 runs backwards"},
    {{"out", "--seeds", "a-b"},
     "--seeds needs a range of seeds A-B of whole numbers, e.g. 1-9, got 'a-b'"},
    {{"out", "--seeds", "1-"}, "got '1-'"},
    {{"out", "--seeds", "-3"}, "got '-3'"},
    {{"out", "--seeds", "1-2-3"}, "got '1-2-3'"},
    {{"out", "--seeds", "1..9"}, "got '1..9'"},
    {{"out", "--seeds", " 1-9"}, "got ' 1-9'"},
    {{"out", "--seeds", "1-99999999999999999999"}, "got '1-99999999999999999999'"},
    {{"out", "--seeds", "1-5000"}, "--seeds 1-5000 is more than 1000 seeds"},
    {{"out", "--matches", "0"}, "--matches needs a number of matches from 1 to 1000, got '0'"},
    {{"out", "--matches", "-5"}, "got '-5'"},
    {{"out", "--matches", "30x"}, "got '30x'"},
    {{"out", "--matches", "1001"}, "got '1001'"},
    {{"out", "--matches", "2.5"}, "got '2.5'"},
    {{"out", "--jobs", "0"}, "--jobs needs a number of processes from 1 to 256, got '0'"},
    {{"out", "--tables"}, "--tables needs a value"},
    {{"out", "--compare", ""}, "--compare needs a value"},
    {{"out", "--seed", "3"}, "unknown option '--seed'"},
};

TEST(BalanceReportArgs, BadWordsAreRefusedWithTheirReason) {
    for (const BadArgs& c : kBadArgs) {
        std::string shown;
        // Brackets make an empty word or a leading space visible in the failure text: ' 1-9' shows
        // as [ 1-9].
        for (const std::string& a : c.args)
            shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const BalanceReportParse r = BalanceReportArgs::Parse(c.args);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(BalanceReportArgs, GoodWordsGiveTheirValuesAndTheNotesDefaults) {
    const BalanceReportParse plain = BalanceReportArgs::Parse({"out"});
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(plain.options.out, fs::path("out"));
    EXPECT_EQ(plain.options.firstSeed, 1u);
    EXPECT_EQ(plain.options.lastSeed, 9u);
    EXPECT_EQ(plain.options.matches, 30);
    EXPECT_TRUE(plain.options.tables.empty());

    // Options may stand on both sides of OUT, so the folder is the word that is neither an option
    // nor an option's value. Seed 0 is allowed too.
    const BalanceReportParse full =
        BalanceReportArgs::Parse({"--seeds", "0-3", "r", "--matches", "5", "--tables", "t",
                                  "--compare", "old", "--jobs", "2"});
    ASSERT_EQ(full.error, "");
    EXPECT_EQ(full.options.out, fs::path("r"));
    EXPECT_EQ(full.options.firstSeed, 0u);
    EXPECT_EQ(full.options.lastSeed, 3u);
    EXPECT_EQ(full.options.matches, 5);
    EXPECT_EQ(full.options.tables, fs::path("t"));
    EXPECT_EQ(full.options.compare, fs::path("old"));
    EXPECT_EQ(full.options.jobs, 2);

    // A single number is a range of one seed: 7 becomes 7 to 7.
    const BalanceReportParse one = BalanceReportArgs::Parse({"r", "--seeds", "7"});
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.options.firstSeed, 7u);
    EXPECT_EQ(one.options.lastSeed, 7u);
}

// A copy of the shipped tables in a folder of the test's own.
void CopyShippedTables(const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(TW_SOURCE_ASSETS) / "tables"))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), to / e.path().filename());
}

// Replaces a file that is already there. The stream is a temporary, closed at the end of the
// statement, so the text is written out before the code under test reads it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

TEST(BalanceReportArgs, WhatTheWordsNameIsLookedAtBeforeAnythingRuns) {
    const tw::TempFolder dir("tw-balance-args");
    const fs::path good = dir.path() / "good";
    CopyShippedTables(good);
    // Starts as a full copy of the shipped tables, so that the one replaced below is what the
    // check has to complain of.
    const fs::path broken = dir.path() / "broken";
    CopyShippedTables(broken);
    Write(broken / "weapons.json", "[{\"atk\": 5}]");
    const fs::path missing = dir.path() / "missing";
    CopyShippedTables(missing);
    fs::remove(missing / "exp.json");
    Write(dir.path() / "afile", "x");
    const fs::path notReport = dir.path() / "notreport";
    fs::create_directories(notReport);
    // Valid JSON with a foreign format, so the refusal comes from the format and not from a failed
    // parse; the empty noreport folder covers the missing file.
    Write(notReport / "report.json", "{\"format\": \"something else\"}");
    const fs::path noReport = dir.path() / "noreport";
    fs::create_directories(noReport);

    struct Case {
        std::vector<std::string> args;
        const char* message;  // empty: accepted
    };
    const fs::path out = dir.path() / "out";
    const Case cases[] = {
        {{out.string()}, ""},
        {{out.string(), "--tables", good.string()}, ""},
        {{(dir.path() / "afile").string()}, "is a file, not a folder"},
        {{out.string(), "--tables", (dir.path() / "nowhere").string()}, "is no folder of tables"},
        {{out.string(), "--tables", (dir.path() / "afile").string()}, "is no folder of tables"},
        {{out.string(), "--tables", broken.string()}, "fails the table check"},
        {{out.string(), "--tables", broken.string()}, "the first: weapons.json"},
        {{out.string(), "--tables", missing.string()}, "exp.json"},
        {{out.string(), "--compare", noReport.string()}, "holds no report.json"},
        {{out.string(), "--compare", notReport.string()}, "is no balance report"},
        {{out.string(), "--game", (dir.path() / "nogame").string()}, "is no program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const BalanceReportParse r = BalanceReportArgs::Parse(c.args);
        // These lines are well formed, so a Parse error here would mean the case never reached
        // CheckInputs.
        ASSERT_EQ(r.error, "");
        const std::string problem = BalanceReportArgs::CheckInputs(r.options);
        // Accepted rows need their own branch, because an empty string is found in any text and
        // the search below would pass whatever the problem.
        if (std::string(c.message).empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
    // Nothing was made by looking.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
