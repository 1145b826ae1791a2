// balance_report run as a designer runs it, on two seeds of three matches into a temp folder: the
// page, its pictures and report.json come out, and the numbers agree with what the pilot itself
// printed for each seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"
#include "tools/BalanceReportCharts.h"
#include "tools/BalanceReportNumbers.h"

namespace {

namespace fs = std::filesystem;

// Runs the real balance_report program as a child process and judges it by its exit code, its
// output and the files it leaves. The main check goes backwards: SummaryFromReport rebuilds the
// pilot's summary lines from report.json, and those must appear word for word in what the pilot
// printed for that seed. The second test gives bad input and expects a refusal with no output
// folder made. ReadWhole returns an empty string for a file that cannot be opened, so a missing
// output shows up as a failed check.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PngSize {
    uint32_t width = 0, height = 0;
};

// The size a PNG's header gives; zero for anything that is not a PNG.
PngSize ReadPngSize(const fs::path& file) {
    // The first 24 bytes are the 8 byte signature, the header chunk's 4 byte length and 4 byte
    // name, then the width at 16 and the height at 20. A missing or short file fails the size test
    // before any byte is indexed.
    const std::string head = ReadWhole(file).substr(0, 24);
    if (head.size() < 24 || head.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
        head.substr(12, 4) != "IHDR")
        return {};
    // PNG stores numbers with the highest byte first: 1200 is 00 00 04 B0, so 4 * 256 + 176.
    const auto be32 = [&](size_t at) {
        const auto b = [&](size_t i) {
            // Going through unsigned char keeps a byte such as B0 at 176; where char is signed, a
            // direct cast would fill the upper bits with ones and spoil the result.
            return static_cast<uint32_t>(static_cast<unsigned char>(head[i]));
        };
        return b(at) << 24 | b(at + 1) << 16 | b(at + 2) << 8 | b(at + 3);
    };
    return {be32(16), be32(20)};
}

std::string Fixed(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The pilot's summary lines for one seed rebuilt from report.json's numbers for that seed.
std::vector<std::string> SummaryFromReport(const nlohmann::json& seed) {
    std::vector<std::string> lines;
    // These texts repeat the pilot's wording, spacing and rounding, so a change to what it prints
    // must be made here too.
    std::string head = "Autoplay summary: " + std::to_string(seed["matches"].get<int>()) +
                       " matches, levels played " +
                       std::to_string(seed["levelsPlayed"][0].get<int>()) + "-" +
                       std::to_string(seed["levelsPlayed"][1].get<int>());
    if (!seed["levelReached"].is_null())
        head += ", level reached " + std::to_string(seed["levelReached"].get<int>());
    lines.push_back(head);
    // winRate is a fraction in the report and a whole percentage in the pilot's text: 0.75 becomes
    // 75%.
    for (const nlohmann::json& b : seed["bands"])
        lines.push_back("  levels " + b["levels"].get<std::string>() + ": " +
                        std::to_string(b["matches"].get<int>()) + " matches, win rate " +
                        Fixed("%.0f", 100 * b["winRate"].get<double>()) + "%, " +
                        Fixed("%.1f", b["secondsPerMatch"].get<double>()) + " s a match, " +
                        Fixed("%.0f", b["goldPerMatch"].get<double>()) + " gold a match");
    lines.push_back("  gold earned " + std::to_string(seed["goldEarned"].get<long long>()) +
                    ", spent " + std::to_string(seed["goldSpent"].get<long long>()) +
                    "; gems earned " + std::to_string(seed["gemsEarned"].get<long long>()) +
                    ", spent " + std::to_string(seed["gemsSpent"].get<long long>()));
    lines.push_back("  balances: gold " + std::to_string(seed["startGold"].get<int>()) + " -> " +
                    std::to_string(seed["endGold"].get<int>()) + ", gems " +
                    std::to_string(seed["startGems"].get<int>()) + " -> " +
                    std::to_string(seed["endGems"].get<int>()));
    // Stops at the comma because the lines are looked up as substrings and need not cover the rest
    // of the pilot's line.
    lines.push_back("  videos watched " + std::to_string(seed["videosWatched"].get<int>()) + ",");
    return lines;
}

TEST(BalanceReportTool, TwoSeedsWriteThePageItsPicturesAndNumbersThatAgreeWithThePilot) {
#ifdef TW_TARGET_EMULATOR
    GTEST_SKIP() << "the tool starts the game itself, which an emulated build cannot";
#endif
    const tw::TempFolder dir("tw-balance-report");
    // A previous report to draw beside: a run of no matches, just its shape.
    const fs::path old = dir.path() / "old";
    // The old report is written with ReportJson, so --compare gets a file in the format it reads,
    // though with no runs in it.
    fs::create_directories(old);
    std::ofstream(old / "report.json") << ReportJson(AddUpRuns({}, 3, {5}, {}, "old tables"));

    const fs::path out = dir.path() / "out";
    const apptest::RunResult r = apptest::RunProgram(
        TW_BALANCE_REPORT_BINARY, out.string() + " --seeds 1-2 --matches 3 --compare " +
                                      old.string() + " --game " + apptest::kBinary);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    for (const BalanceCharts::Picture& p : BalanceCharts::Pictures()) {
        const PngSize size = ReadPngSize(out / p.file);
        EXPECT_EQ(size.width, 1200u) << p.file;
        EXPECT_EQ(size.height, 640u) << p.file;
    }
    const std::string page = ReadWhole(out / "report.html");
    ASSERT_FALSE(page.empty());
    for (const BalanceCharts::Picture& p : BalanceCharts::Pictures())
        EXPECT_NE(page.find("<img src=\"" + p.file + "\""), std::string::npos) << p.file;
    EXPECT_NE(page.find("Compared with the report in"), std::string::npos);
    // Self-contained: nothing fetched from elsewhere.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http://"), std::string::npos);
    EXPECT_EQ(page.find("https://"), std::string::npos);

    const nlohmann::json report =
        nlohmann::json::parse(ReadWhole(out / "report.json"), nullptr, false);
    // Parsing with exceptions turned off gives a discarded value for bad JSON, which is no object,
    // so damage ends the test here as a plain failure.
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["matches"], 6);
    EXPECT_EQ(report["levels"].size(), 30u);
    // The shipped tables' crowns.
    EXPECT_EQ(report["crownLevels"], nlohmann::json::array({5, 10, 15, 20, 25, 30}));
    ASSERT_EQ(report["seeds"].size(), 2u);
    int levelMatches = 0;
    for (const nlohmann::json& seed : report["seeds"]) {
        const std::string s = std::to_string(seed["seed"].get<int>());
        SCOPED_TRACE("seed " + s);
        const std::string printed = ReadWhole(out / "runs" / ("seed-" + s + ".txt"));
        for (const std::string& line : SummaryFromReport(seed))
            EXPECT_NE(printed.find(line), std::string::npos) << line << "\nin\n" << printed;
        // One match line each, and the level matches among them.
        int lines = 0;
        std::istringstream in(printed);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Match ", 0) == 0) {
                ++lines;
                // Adds 1 for a line without the try-out mark and 0 for one with it, since try-outs
                // count as matches but belong to no level.
                levelMatches += line.find(", try-out, ") == std::string::npos;
            }
        EXPECT_EQ(lines, 3);
        EXPECT_EQ(seed["levelAfterMatch"].size(), 3u);
    }
    EXPECT_EQ(report["levelMatches"], levelMatches);
    // The counts per level must add up to the same number, so a match dropped from its level or
    // counted twice shows here.
    int perLevel = 0;
    for (const nlohmann::json& l : report["levels"])
        perLevel += l["matches"].get<int>();
    EXPECT_EQ(perLevel, levelMatches);
}

TEST(BalanceReportTool, BadInputIsRefusedBeforeAnyGameStarts) {
    const tw::TempFolder dir("tw-balance-report");
    const fs::path out = dir.path() / "out";
    const fs::path broken = dir.path() / "tables";
    fs::create_directories(broken);
    fs::copy(fs::path(TW_SOURCE_ASSETS) / "tables", broken);
    // An open bracket alone is no valid JSON, and the other tables stay as shipped, so the message
    // has to name this one.
    std::ofstream(broken / "spin.json") << "[";
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {out.string() + " --seeds 3-1", "--seeds 3-1 runs backwards"},
        {out.string() + " --matches 0", "--matches needs a number of matches"},
        {out.string() + " --tables " + broken.string(), "the first: spin.json"},
        {out.string() + " --tables " + (dir.path() / "none").string(), "is no folder of tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const apptest::RunResult r =
            apptest::RunProgram(TW_BALANCE_REPORT_BINARY, c.args + " --game " + apptest::kBinary);
        // Exit code 2 is the refusal. The game's path is the real binary in each case, so the
        // cause is the bad argument.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out)) << "nothing is written for bad input";
    }
}

}  // namespace
