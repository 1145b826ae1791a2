/*
 * Runs the nine balance tables through one shared check, whether their texts are already in memory
 * or still in files. Both entry points first turn each table into a Source, which holds either a
 * pointer to the text or the reason there is none, so a missing table becomes a reported problem
 * instead of stopping the run. The sources are then parsed into rows, and the rules that span
 * tables run on the complete set. The command-line entry prints the resulting lines and turns them
 * into an exit code.
 */
#include "game/data/TableCheck.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <utility>

#include "engine/platform/TextFile.h"
#include "game/data/TableRows.h"
#include "game/data/TableRules.h"

namespace {

namespace fs = std::filesystem;
using namespace TableRows;

// CheckSources reads the tables by their place in kTableNames.
static_assert(kTableNames[0] == "hero" && kTableNames[1] == "hero_detail" &&
              kTableNames[2] == "spin" && kTableNames[3] == "daily_rewad" &&
              kTableNames[4] == "shop" && kTableNames[5] == "weapons" &&
              kTableNames[6] == kEnemyChapterNames[0] && kTableNames[7] == kEnemyChapterNames[1] &&
              kTableNames[8] == "exp");

Problems CheckSources(const std::array<Source, kTableNames.size()>& sources,
                      const TableCheckLimits& limits) {
    ProblemList problems;
    // The braces evaluate the reads from left to right, so the problems of each table are added in
    // kTableNames order, and all of them before those of CheckRules.
    Tables t{
        ReadTable<HeroShopDataSave>(0, sources[0], problems),
        ReadTable<HeroesDataSave>(1, sources[1], problems),
        ReadTable<SpinDataSave>(2, sources[2], problems),
        ReadTable<DailyRewardSave>(3, sources[3], problems),
        ReadTable<ShopDataSave>(4, sources[4], problems),
        ReadTable<WeaponDataSave>(5, sources[5], problems),
        {ReadTable<EnemySpawnChapter>(6, sources[6], problems),
         ReadTable<EnemySpawnChapter>(7, sources[7], problems)},
        ReadTable<LevelDataSave>(8, sources[8], problems),
    };
    CheckRules(t, limits);
    return std::move(problems).Finish();
}

std::vector<std::string> Lines(const Problems& problems) {
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const TableProblem& p : problems)
        lines.push_back(p.text);
    return lines;
}

}  // namespace

// Only a disengaged optional counts as missing; an empty string still goes to the reader as text.
// The sources point into `texts`, which outlives the check.
std::vector<TableProblem> CheckTableTexts(const TableTexts& texts, const TableCheckLimits& limits) {
    std::array<Source, kTableNames.size()> sources;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i])
            sources[i].text = &*texts[i];
        else
            sources[i].absent = "is missing";
    }
    return CheckSources(sources, limits);
}

std::vector<std::string> CheckTables(const std::filesystem::path& dir) {
    return CheckTables(dir, TableCheckLimits{});
}

std::vector<std::string> CheckTables(const std::filesystem::path& dir,
                                     const TableCheckLimits& limits) {
    // Declared outside the loop because the sources keep pointers to these strings until
    // CheckSources returns.
    std::array<std::string, kTableNames.size()> texts;
    std::array<Source, kTableNames.size()> sources;
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        const fs::path path = dir / (std::string(kTableNames[i]) + ".json");
        // The size is asked before reading, so a huge file never reaches memory (an APK asset
        // has no size on the file system and is measured once read).
        std::error_code ec;
        const std::uintmax_t bytes = fs::file_size(path, ec);
        const std::string tooLong = "is over " + std::to_string(kMaxTableBytes >> 20) +
                                    " MB, more than a table may be; " + "not read";
        // The order decides the wording: a file that cannot be opened is missing, whatever its
        // size query said. `bytes` counts only when `ec` is clear, since a failed file_size
        // returns the largest uintmax_t and would pass for a huge file. Exactly 16 MB is still
        // accepted.
        if (!tw::CanOpenFile(path))
            sources[i].absent = "is missing";
        else if (!ec && bytes > kMaxTableBytes)
            sources[i].absent = tooLong;
        else if (!tw::ReadTextFile(path, texts[i]))
            sources[i].absent = "cannot be read";
        else if (texts[i].size() > kMaxTableBytes) {
            // Assigning a new string lets the big buffer go; clear() would keep its capacity.
            texts[i] = std::string();
            sources[i].absent = tooLong;
        } else {
            sources[i].text = &texts[i];
        }
    }
    return Lines(CheckSources(sources, limits));
}

int RunTableCheckCommand(const std::filesystem::path& dir, std::ostream& out) {
    std::error_code ec;
    // With `ec` passed, a path that cannot be queried gives false here instead of throwing.
    if (!fs::is_directory(dir, ec)) {
        out << "tumbleweld: no folder of tables at " << dir.string() << '\n';
        return 1;
    }
    const std::vector<std::string> problems = CheckTables(dir);
    if (problems.empty()) {
        out << "tables OK\n";
        return 0;
    }
    // Each "... and N more problems" line stands for N of them.
    uint64_t count = 0;
    for (const std::string& problem : problems) {
        out << problem << '\n';
        // strtoull stops at the space after the number: 50 named lines and "hero.json: ... and 7
        // more problems" add up to 57.
        const size_t more = problem.find(": ... and ");
        count +=
            more == std::string::npos
                ? 1
                : std::strtoull(problem.c_str() + more + std::strlen(": ... and "), nullptr, 10);
    }
    out << count << (count == 1 ? " problem" : " problems") << " in " << dir.string() << '\n';
    return 1;
}
