#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TableSchema.h"

// Rows read from one table text. A data error (bad JSON, a top level that is not an array of
// objects, a row lacking a key or holding null for one) stops the read at that row: the rows
// before it are kept and `error` says what went wrong. Rows are counted from 1 in messages.
template <typename Record>
struct TableParseResult {
    std::vector<Record> rows;
    std::string error;  // empty when the whole text was read

    bool Ok() const { return error.empty(); }
};

// A 32-bit signed decimal integer with an optional leading sign and blanks around it.
std::optional<int32_t> ParseTableInt(std::string_view text);

// Reads one table text. Values that are no integer are not errors; they follow TableKeyRule.
// Text nested deeper than kMaxTableNesting is a data error. Never throws for any input text.
template <typename Record>
TableParseResult<Record> ParseTable(std::string_view text);

extern template TableParseResult<HeroShopDataSave> ParseTable(std::string_view);
extern template TableParseResult<HeroesDataSave> ParseTable(std::string_view);
extern template TableParseResult<SpinDataSave> ParseTable(std::string_view);
extern template TableParseResult<DailyRewardSave> ParseTable(std::string_view);
extern template TableParseResult<ShopDataSave> ParseTable(std::string_view);
extern template TableParseResult<WeaponDataSave> ParseTable(std::string_view);
extern template TableParseResult<EnemySpawnChapter> ParseTable(std::string_view);
extern template TableParseResult<LevelDataSave> ParseTable(std::string_view);
