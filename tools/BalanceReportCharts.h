#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/BalanceReportNumbers.h"

// The report's pictures, drawn offscreen by the engine's own renderer and saved as PNG. With a
// previous report (`before`), each picture carries its curves beside the new ones.
namespace BalanceCharts {

struct Picture {
    std::string file;  // in the OUT folder
    std::string title;
    std::string caption;  // what to read off it
};

// The pictures the report draws, in the page's order.
std::vector<Picture> Pictures();

// Draws every picture into `dir`; false (with `error`) when one could not be drawn or saved.
bool DrawAll(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& nowLabel,
             const std::string& beforeLabel, const std::filesystem::path& dir, std::string& error);

}  // namespace BalanceCharts
