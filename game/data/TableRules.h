#pragma once
#include "game/data/TableCheck.h"
#include "game/data/TableRows.h"

namespace TableRows {

// What the rows must meet, within each table and across them and with the game: ids that exist,
// levels 1 to 30 with enemies, wheels that can be drawn, the shop offers the code asks for.
void CheckRules(Tables& t, const TableCheckLimits& limits);

}  // namespace TableRows
