#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/data/EnemyRoster.h"

// What the tables are checked against besides each other.
struct TableCheckLimits {
    int32_t enemyCount = kEnemyRosterSize;  // enemy ids 0 .. enemyCount - 1 have assets
};

// Checks a folder holding the nine tables (hero.json ... exp.json): their format, that every row
// has every key with a whole number, and that the rows fit together and with the game (ids
// that exist, levels 1 to 30 with enemies, wheels that can be drawn, the shop offers the code
// asks for). One line per problem, naming the file and, where there is one, the row (counted
// from 1) and the key. Empty when the tables are fine.
std::vector<std::string> CheckTables(const std::filesystem::path& dir);
std::vector<std::string> CheckTables(const std::filesystem::path& dir,
                                     const TableCheckLimits& limits);

// The app's --check-tables: prints every problem, or "tables OK"; returns 0 when fine, else 1.
int RunTableCheckCommand(const std::filesystem::path& dir, std::ostream& out);
