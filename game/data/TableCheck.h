#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"
#include "game/data/TableNames.h"
#include "game/art/WeaponRoster.h"

// What the tables are checked against besides each other: ids 0 .. count - 1 have assets.
struct TableCheckLimits {
    int32_t enemyCount = kEnemyRosterSize;
    int32_t heroCount = kHeroRosterSize;
    int32_t weaponCount = kWeaponRosterSize;
};

// No balance value comes near this; a larger one is a slip of the keyboard or a broken export.
inline constexpr int32_t kMaxTableValue = 1'000'000;

// The longest table text the game reads, from a folder or the data server; a longer one is
// refused unread.
inline constexpr size_t kMaxTableBytes = 16u << 20;

// The problems named one by one per table; the rest are counted in one line "... and N more".
inline constexpr size_t kMaxProblemsPerTable = 50;

// The nine table texts in kTableNames order; none for a table that is missing.
using TableTexts = std::array<std::optional<std::string>, kTableNames.size()>;

struct TableProblem {
    size_t table;      // the table it is reported on, by its place in kTableNames
    std::string text;  // the report line, starting with the file: "hero.json: row 2: ..."
    int row = 0;       // the row it is about, counted from 1; 0 for the table or a key
};

// Checks the nine tables (hero.json ... exp.json): their format, that every row has every key
// with a whole number (an empty cell reads as none: 0, or -1 for a hero or weapon) that is not
// negative and not above kMaxTableValue, that no table is empty, and that the rows fit together
// and with the game (ids that exist, levels 1 to 30 with enemies, wheels that can be drawn, the
// shop offers the code asks for). One problem per fault, naming the file and, where there is
// one, the row (counted from 1) and the key; a problem caused by two tables is reported on the
// one that names the other. At most kMaxProblemsPerTable problems per table, then one line
// "<file>: ... and N more problems". Empty when the tables are fine.
std::vector<TableProblem> CheckTableTexts(const TableTexts& texts,
                                          const TableCheckLimits& limits = {});

// The same for a folder holding the nine files, as report lines. A file over kMaxTableBytes is
// refused with one line, unread.
std::vector<std::string> CheckTables(const std::filesystem::path& dir);
std::vector<std::string> CheckTables(const std::filesystem::path& dir,
                                     const TableCheckLimits& limits);

// The app's --check-tables: prints every problem, or "tables OK"; returns 0 when fine, else 1
// (also, with one line saying so, when `dir` is no folder).
int RunTableCheckCommand(const std::filesystem::path& dir, std::ostream& out);
