#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Plays the autoplay pilot once per seed in separate game processes, `jobs` at a time, each on a
// fresh data folder of its own.
struct PilotRunPlan {
    std::filesystem::path game;      // the tumbleweld executable
    std::filesystem::path assetDir;  // handed to the game as TW_ASSET_DIR; empty: its own
    std::filesystem::path runsDir;   // seed-S.txt (what the pilot printed), seed-S.jsonl
    std::filesystem::path scratch;   // data folders and logs, removed by the caller
    uint64_t firstSeed = 1, lastSeed = 1;
    int matches = 1;
    int jobs = 1;
};

struct PilotRunResult {
    uint64_t seed = 0;
    int exitCode = 0;     // the game's; -1 when it did not start or was killed
    std::string logTail;  // the last lines of its log when it failed
};

std::vector<PilotRunResult> RunPilots(const PilotRunPlan& plan);

namespace BalanceRunFiles {
std::filesystem::path PrintedBy(const std::filesystem::path& runsDir, uint64_t seed);
std::filesystem::path ReportOf(const std::filesystem::path& runsDir, uint64_t seed);
}  // namespace BalanceRunFiles

// A folder of assets like the game's own, with `tables` in place of its tables: the other
// folders (fonts, store, certificates) are linked, the tables copied. Empty on failure.
std::filesystem::path AssetsWithTables(const std::filesystem::path& gameAssets,
                                       const std::filesystem::path& tables,
                                       const std::filesystem::path& into, std::string& error);
