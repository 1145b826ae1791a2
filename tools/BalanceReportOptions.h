#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The command line of balance_report:
//   balance_report OUT [--seeds A-B] [--matches N] [--tables DIR] [--compare OTHER_OUT]
//                      [--jobs N] [--game PATH]
struct BalanceReportOptions {
    std::filesystem::path out;
    uint64_t firstSeed = 1, lastSeed = 9;
    int matches = 30;               // per seed, as the tables' note measures its curve
    std::filesystem::path tables;   // empty: the tables the game ships
    std::filesystem::path compare;  // a previous report's folder, drawn beside the new curves
    int jobs = 0;                   // pilots at once; 0: one per core
    std::filesystem::path game;     // the tumbleweld executable; empty: the one of this build
    bool help = false;
};

struct BalanceReportParse {
    BalanceReportOptions options;
    std::string error;  // empty when the command line is good
};

namespace BalanceReportArgs {
// The words of the command line alone (no file is looked at).
BalanceReportParse Parse(const std::vector<std::string>& args);
// What the words name, looked at before anything runs: OUT is no file, the tables folder is
// there and passes the game's table check (else its first problem), a compared folder holds a
// report. Empty when all is well.
std::string CheckInputs(const BalanceReportOptions& options);
std::string Usage();
}  // namespace BalanceReportArgs
