// Command lines the app must refuse with a clear message: exit status 2 for bad usage, 1 for a
// folder of tables that is not there or not fine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using apptest::RunResult;

// Passes `args` on as one string, so a caller puts quotes around any value that needs them.
RunResult RunTumbleweld(const std::string& args) {
    return apptest::RunApp(args);
}

// One command line the app must refuse. `args` holds one element per word, so an empty value or a
// trailing space stays exact. `message` is matched as a substring, so an entry may give just the
// part that matters to it.
struct BadOption {
    std::vector<std::string> args;
    const char* message;
};

// Shared by two tests: one hands the words to the parser, the other starts the app with them, so a
// new entry is checked both ways. Several entries sit just beside a good value: `2520x1080x` is a
// valid size with one character too many, and `1e999` is written as a plain number but is too
// large for a double.
const BadOption kBadOptions[] = {
    {{"--seconds", "nan"}, "--seconds needs a finite number of seconds, got 'nan'"},
    {{"--seconds", "inf"}, "--seconds needs a finite number of seconds, got 'inf'"},
    {{"--seconds", "-inf"}, "--seconds needs a finite number of seconds, got '-inf'"},
    {{"--seconds", "1e999"}, "--seconds needs a finite number of seconds, got '1e999'"},
    {{"--check-tables", ""}, "option --check-tables needs a value, not an empty one"},
    {{"--data-server", ""}, "option --data-server needs a value, not an empty one"},
    {{"--data-dir", ""}, "option --data-dir needs a value, not an empty one"},
    {{"--data-server", "ftp://x/"}, "--data-server needs an http:// or https:// address"},
    {{"--data-server", "ftp://u:secret@x/"}, "got 'ftp://x/'"},
    {{"--size", "1920x"}, "--size needs WIDTHxHEIGHT between 64 and 8192, got '1920x'"},
    {{"--size", "2520x1080x"}, "--size needs WIDTHxHEIGHT between 64 and 8192"},
    {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT between 64 and 8192"},
    {{"--insets", "1,2,3"}, "--insets needs four pixel counts L,R,T,B, got '1,2,3'"},
    {{"--insets", "-1,0,0,0"}, "--insets needs four pixel counts L,R,T,B"},
    {{"--record", ""}, "option --record needs a value, not an empty one"},
    {{"--replay"}, "option --replay needs a value"},
    {{"--replay", "run.txt"}, "--replay needs --data-dir DIR"},
    {{"--replay", "run.txt", "--data-dir", "d", "--seed", "3"},
     "--replay takes the run's settings from the recording; leave out --seed"},
    {{"--autofight", "--replay", "run.txt", "--data-dir", "d"}, "leave out --autofight"},
    {{"--autoplay", "3", "--replay", "run.txt", "--data-dir", "d"}, "leave out --autoplay"},
    {{"--replay", "run.txt", "--data-dir", "d", "--record", "again.txt"}, "leave out --record"},
    {{"--replay", "run.txt", "--data-dir", "d", "--size", "640x480"}, "leave out --size"},
    {{"--record", "run.txt", "--sandbox"}, "--record records the game, not the sandbox"},
    {{"--record", "run.txt", "--data-server", "https://d.x/"},
     "--record cannot record a run that loads its tables from --data-server"},
    {{"--record", "run.txt", "--remote-config", "https://r.x/config.json"},
     "--record takes --remote-config from a file, not a URL"},
    {{"--autoplay", "0"}, "--autoplay needs a number of matches from 1 up, got '0'"},
    {{"--autoplay", "3x"}, "--autoplay needs a number of matches from 1 up, got '3x'"},
    {{"--autoplay"}, "option --autoplay needs a value"},
    {{"--autoplay-report", "r.jsonl"}, "--autoplay-report writes what --autoplay plays"},
    {{"--autoplay-report", "", "--autoplay", "3"}, "option --autoplay-report needs a value"},
    // Labels are told before start-up, with the ones there are.
    {{"--popup", "Nope"}, "--popup needs a popup label, got 'Nope'; the labels are: "},
    {{"--popup", "settingpopup"}, "got 'settingpopup'"},
    {{"--popup", "None"}, "got 'None'"},
    {{"--popup", "SettingPopup "}, "got 'SettingPopup '"},
};

// Calls the parser directly, without starting the app. The accepted command lines after the loop
// keep the refusals from growing too wide: an empty `error` means the options were taken.
TEST(CommandLine, BadValuesAreRefusedWithTheirReason) {
    for (const BadOption& c : kBadOptions) {
        SCOPED_TRACE(c.message);
        const ParseResult r = ParseAppOptions(c.args);
        EXPECT_THAT(r.error, HasSubstr(c.message));
    }
    // Zero is finite, so it is a valid number of seconds and must not be refused along with `nan`
    // and `inf`.
    const ParseResult good = ParseAppOptions({"--seconds", "0", "--data-server", "https://d.x/"});
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.options.seconds, 0.0);
    // The insets keep the order L,R,T,B: 110 is the left one at index 0 and 4 the bottom one at
    // index 3.
    const ParseResult phone = ParseAppOptions({"--size", "2520x1080", "--insets", "110,0,0,4"});
    EXPECT_EQ(phone.error, "");
    EXPECT_EQ(phone.options.width, 2520);
    EXPECT_EQ(phone.options.height, 1080);
    EXPECT_EQ(phone.options.insets[0], 110.f);
    EXPECT_EQ(phone.options.insets[3], 4.f);
    // A replay is headless and unpaced whatever else is said; a screenshot of its end may be
    // asked for.
    const ParseResult replay = ParseAppOptions(
        {"--replay", "run.txt", "--data-dir", "d", "--fast", "--screenshot", "e.png"});
    // `--headless` was not among the words, so the parser itself must have set it for the replay.
    EXPECT_EQ(replay.error, "");
    EXPECT_TRUE(replay.options.headless);
    EXPECT_EQ(replay.options.replayPath, "run.txt");
    // `--autofight` goes together with `--record`, although the table above has it refused beside
    // `--replay`.
    const ParseResult record = ParseAppOptions({"--record", "run.txt", "--autofight", "--dev"});
    EXPECT_EQ(record.error, "");
    EXPECT_EQ(record.options.recordPath, "run.txt");
}

TEST(CommandLine, TheAppExitsWithTwoForBadUsage) {
    for (const BadOption& c : kBadOptions) {
        std::string args;
        // The quotes keep an empty value as a word of its own and keep the space at the end of
        // `SettingPopup `, so the app sees the same words as the parser test. An entry with a
        // single quote inside would break this.
        for (const std::string& a : c.args)
            args += " '" + a + "'";
        SCOPED_TRACE(args);
        const RunResult r = RunTumbleweld("--headless" + args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
        EXPECT_THAT(r.output, HasSubstr("Usage: tumbleweld"));
        EXPECT_THAT(r.output, Not(HasSubstr("secret")));
    }
}

TEST(CommandLine, AMissingTableFolderIsOneMessageAndExitsWithOne) {
    const tw::TempFolder scratch("tw-no-tables");
    // The scratch folder exists but nothing creates `tables` inside it, so the path is sure to be
    // missing.
    const std::string missing = scratch / "tables";
    const RunResult r = RunTumbleweld("--check-tables " + missing);
    EXPECT_EQ(r.exitCode, 1);
    // Compares the whole output, so a usage text or an extra log line would fail here too.
    EXPECT_EQ(r.output, "tumbleweld: no folder of tables at " + missing + "\n");
}

// A cell nested 60 000 levels deep used to overflow the stack when the check printed it.
TEST(CommandLine, CheckTablesSurvivesADeeplyNestedCellAndPrintsItShort) {
    namespace fs = std::filesystem;
    const tw::TempFolder scratch("tw-deep-tables");
    const fs::path dir = scratch.path() / "tables";
    // Works on a copy, which leaves the real tables untouched for other tests. Without the
    // recursive option, files directly in the folder are copied but subfolders are not.
    fs::copy(apptest::kTables, dir);
    std::string text;
    {
        std::ifstream in(dir / "exp.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Goes in before the first closing brace, as one more cell of the first object. The brackets
    // balance, 60000 opened and 60000 closed, so depth is what is wrong with the cell.
    text.insert(text.find('}'), ", \"exp\": " + std::string(60000, '[') + std::string(60000, ']'));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app reads it.
    std::ofstream(dir / "exp.json", std::ios::trunc) << text;

    const RunResult r = RunTumbleweld("--check-tables " + dir.string());
    EXPECT_EQ(r.exitCode, 1) << r.output.substr(0, 2000);
    EXPECT_THAT(r.output, HasSubstr("exp.json: nested deeper than 64 levels (at byte "));
    // The cell alone is 120000 characters, so output this short cannot have repeated it.
    EXPECT_LT(r.output.size(), 1000u);
}

// Tables handed to the check may be any size: one far over what a table may be is refused unread,
// and a table with a bad cell in every row names a few and counts the rest.
TEST(CommandLine, CheckTablesStaysSmallInMemoryAndOutputWhateverItIsGiven) {
    namespace fs = std::filesystem;
    const tw::TempFolder scratch("tw-huge-tables");
    const fs::path dir = scratch.path() / "tables";
    fs::copy(apptest::kTables, dir);
    {
        // 50 MB: 25 million numbers.
        std::ofstream huge(dir / "weapons.json", std::ios::trunc | std::ios::binary);
        // One chunk is 65536 times `1,`, or 131072 bytes; the loop below writes it 400 times to
        // reach 50 MB.
        const std::string chunk = [] {
            std::string c;
            for (int i = 0; i < 1 << 16; ++i)
                c += "1,";
            return c;
        }();
        huge << '[';
        for (size_t written = 0; written < (50u << 20); written += chunk.size())
            huge << chunk;
        // Each chunk ends in a comma, so a last number is needed to keep the array valid and leave
        // size as the reason for refusal.
        huge << "1]";
    }
    {
        // Every row of a long chapter names an enemy without art.
        std::ofstream many(dir / "chapter2.json", std::ios::trunc | std::ios::binary);
        many << '[';
        for (int i = 0; i < 20000; ++i)
            many << (i ? "," : "")
                 << R"({"level":16,"id_enemy":999,"id_weapons":-1,"hp":10,"atk":1,)"
                    R"("time_show":0,"point":0})";
        many << ']';
    }
    size_t peak = 0;
    // The call fills in `peak`. The 1 GB limit is looser than the 300 MB checked at the end.
    const RunResult r =
        apptest::RunAppWithMemoryLimit("--check-tables " + dir.string(), size_t{1} << 30, peak);
    EXPECT_EQ(r.exitCode, 1) << r.output.substr(0, 2000);
    EXPECT_THAT(r.output, HasSubstr("weapons.json: is over 16 MB, more than a table may be; "
                                    "not read\n"));
    EXPECT_THAT(r.output, HasSubstr("chapter2.json: ... and "));
    const auto lines = std::count(r.output.begin(), r.output.end(), '\n');
    // 20000 bad rows must fit in fewer than 200 lines, counted over the whole output.
    EXPECT_LT(lines, 200) << r.output.substr(0, 2000);
    EXPECT_LT(peak, size_t{300} << 20) << "peak resident memory";
}

}  // namespace
