/*
 * Turns the JSON text of one table into records by walking the key list in TableSchema, and holds
 * the strict integer parser that string values go through. ReadTableJson builds the document, rows
 * are then checked key by key, and ReadTableField converts and stores the values. Data errors
 * return early through result.error with the finished rows still in place.
 */
#include "game/data/TableParser.h"

#include <limits>
#include <utility>

#include "game/data/TableJson.h"
#include "game/data/TableValue.h"

namespace {

// Blanks as the sheet exporter may pad them: space, tab, line feed, vertical tab, form feed,
// carriage return.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::optional<int32_t> ParseTableInt(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end) return std::nullopt;

    bool negative = false;
    if (text[begin] == '+' || text[begin] == '-') {
        negative = text[begin] == '-';
        ++begin;
    }
    // A lone sign stops here; the loop below would otherwise run zero times and give 0.
    if (begin == end) return std::nullopt;

    // Accumulate as a negative number so that -2147483648 fits.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 - (c - '0');
        // Checking after each digit keeps the 64-bit value far from overflow, however long the
        // text is.
        if (value < kMin) return std::nullopt;
    }
    if (!negative) {
        value = -value;
        // "2147483648" passes the loop as -2147483648 and is rejected only here.
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

template <typename Record>
TableParseResult<Record> ParseTable(std::string_view text) {
    TableParseResult<Record> result;
    nlohmann::json root;
    if (std::optional<std::string> error = ReadTableJson(text, root)) {
        result.error = std::move(*error);
        return result;
    }
    if (!root.is_array()) {
        result.error = "the top level is not an array of rows";
        return result;
    }

    result.rows.reserve(root.size());
    size_t rowNumber = 0;
    for (const nlohmann::json& row : root) {
        ++rowNumber;
        if (!row.is_object()) {
            result.error = "row " + std::to_string(rowNumber) + ": not an object";
            return result;
        }
        // A fresh record per row, so an OptionalId field left alone holds its default and not the
        // previous row's value.
        Record record;
        for (const TableKey<Record>& key : TableSchema<Record>::keys) {
            const auto it = row.find(key.key);
            if (it == row.end() || it->is_null()) {
                result.error = "row " + std::to_string(rowNumber) + ": key \"" +
                               std::string(key.key) + "\" is " +
                               (it == row.end() ? "missing" : "null");
                return result;
            }
            // The returned flag is ignored because a text that is no integer has already put the
            // rule's fallback in the field.
            ReadTableField(*it, key.rule, record.*key.field);
        }
        result.rows.push_back(record);
    }
    return result;
}

// The template body is visible only in this file, so a new record type needs a line here, the
// extern one in the header and a TableSchema.
template TableParseResult<HeroShopDataSave> ParseTable(std::string_view);
template TableParseResult<HeroesDataSave> ParseTable(std::string_view);
template TableParseResult<SpinDataSave> ParseTable(std::string_view);
template TableParseResult<DailyRewardSave> ParseTable(std::string_view);
template TableParseResult<ShopDataSave> ParseTable(std::string_view);
template TableParseResult<WeaponDataSave> ParseTable(std::string_view);
template TableParseResult<EnemySpawnChapter> ParseTable(std::string_view);
template TableParseResult<LevelDataSave> ParseTable(std::string_view);
