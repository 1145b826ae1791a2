// The developer's pilot run: `--headless --fast --autofight` plays a match of the saved level in
// game time and logs one summary line; a pilot that steers at the enemy wins level 1, one that
// stands still loses it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

std::string Binary() {
    const char* dir = std::getenv("TW_BIN_DIR");
    return std::string(dir ? dir : "build/asan") + "/app/tumbleweld";
}

RunResult RunTumbleweld(const std::string& args) {
    RunResult r;
    FILE* p = popen((Binary() + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh data folder (a first start: game level 1), removed afterwards.
struct TempDataDir {
    TempDataDir() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "tw-autofight-XXXXXX");
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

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

TEST(AutoFight, ThePilotWinsLevelOneInGameTime) {
    TempDataDir dir;
    ASSERT_FALSE(dir.path.empty());
    const auto start = std::chrono::steady_clock::now();
    const RunResult r =
        RunTumbleweld("--headless --fast --seconds 90 --autofight --seed 7 --data-dir " + dir.path);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Summary s;
    ASSERT_TRUE(ParseSummary(r.output, s)) << r.output;
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.result, "win");
    EXPECT_GE(s.seconds, 10);
    EXPECT_LE(s.seconds, 60);
    EXPECT_GT(s.given, 0);
    // Game time, not wall time: the run is not paced (generous for a sanitizer build).
    EXPECT_LT(wall, s.seconds + 5) << "frames were paced";
}

TEST(AutoFight, APilotStandingStillLosesLevelOne) {
    TempDataDir dir;
    ASSERT_FALSE(dir.path.empty());
    const RunResult r = RunTumbleweld(
        "--headless --fast --seconds 90 --autofight-still --seed 7 --data-dir " + dir.path);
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
