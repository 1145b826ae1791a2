#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/TableCheck.h"
#include "game/data/TableJson.h"
#include "game/data/TableSchema.h"
#include "game/data/TableValue.h"

// The tables as the check reads them: every row with the keys already reported bad, and the
// problems found on the way, each named after its file, row and key.
namespace TableRows {

using Problems = std::vector<TableProblem>;

// The problems as they are found: the first kMaxProblemsPerTable of each table are kept, the rest
// only counted, so a table of millions of bad cells costs no more memory than a few.
class ProblemList {
public:
    void Add(size_t table, std::string text, int row = 0) {
        if (kept_[table] < kMaxProblemsPerTable) {
            ++kept_[table];
            problems_.push_back({table, std::move(text), row});
        } else {
            ++more_[table];
        }
    }

    // The kept problems, each table's count of the rest after its last named one.
    Problems Finish() && {
        Problems out;
        out.reserve(problems_.size() + kTableNames.size());
        std::array<size_t, kTableNames.size()> left = kept_;
        for (TableProblem& p : problems_) {
            const size_t table = p.table;
            out.push_back(std::move(p));
            if (--left[table] == 0 && more_[table] > 0) {
                out.push_back({table, std::string(kTableNames[table]) + ".json: ... and " +
                                          std::to_string(more_[table]) + " more problem" +
                                          (more_[table] == 1 ? "" : "s")});
            }
        }
        return out;
    }

private:
    Problems problems_;
    std::array<size_t, kTableNames.size()> kept_{};
    std::array<uint64_t, kTableNames.size()> more_{};
};

inline std::string Str(int64_t v) {
    return std::to_string(v);
}

inline std::string Key(std::string_view key) {
    return "key \"" + std::string(key) + "\"";
}

// A value as the designer typed it, cut short so a stray array does not flood the report.
inline std::string Shown(const nlohmann::json& value) {
    return "\"" + CutText(TableValueText(value), 40) + "\"";
}

template <typename Record>
struct Row {
    int number = 0;  // counted from 1
    Record record;
    std::set<std::string_view> badKeys;  // already reported; later checks stay quiet about them
};

template <typename Record>
struct Table {
    size_t index = 0;  // in kTableNames
    std::string file;
    bool read = false;  // false when the file could not be read as an array
    std::vector<Row<Record>> rows;
    ProblemList* problems = nullptr;

    void Add(const std::string& text) { problems->Add(index, file + ": " + text); }

    void AddKey(std::string_view key, const std::string& text) {
        problems->Add(index, file + ": " + Key(key) + ": " + text);
    }

    // `text` follows the key: "is missing", "names weapon 12, which ...".
    void AddCell(Row<Record>& row, std::string_view key, const std::string& text) {
        if (!row.badKeys.insert(key).second) return;
        problems->Add(index, file + ": row " + Str(row.number) + ": " + Key(key) + " " + text,
                      row.number);
    }

    void AddRow(const Row<Record>& row, const std::string& text) {
        problems->Add(index, file + ": row " + Str(row.number) + ": " + text, row.number);
    }
};

// One table's text, or why there is none ("is missing", "cannot be read").
struct Source {
    const std::string* text = nullptr;
    std::string absent;
};

// Reads a table the way the loader does, but goes on past bad rows so that one run names every
// problem. Bad cells keep the value the loader would give them.
template <typename Record>
Table<Record> ReadTable(size_t index, const Source& source, ProblemList& problems) {
    Table<Record> table;
    table.index = index;
    table.file = std::string(kTableNames[index]) + ".json";
    table.problems = &problems;

    if (!source.text) {
        table.Add(source.absent);
        return table;
    }
    nlohmann::json root;
    if (std::optional<std::string> error = ReadTableJson(*source.text, root)) {
        table.Add(*error);
        return table;
    }
    if (!root.is_array()) {
        table.Add("the top level is not an array of rows");
        return table;
    }
    table.read = true;
    if (root.empty()) table.Add("has no rows");

    int number = 0;
    for (const nlohmann::json& value : root) {
        Row<Record> row;
        row.number = ++number;
        if (!value.is_object()) {
            table.AddRow(row, "is not an object");
            continue;
        }
        for (const TableKey<Record>& key : TableSchema<Record>::keys) {
            const auto it = value.find(key.key);
            if (it == value.end() || it->is_null()) {
                table.AddCell(row, key.key, it == value.end() ? "is missing" : "is null");
                continue;
            }
            int32_t& field = row.record.*key.field;
            // An empty cell is the sheet's way of writing none: no hero, no weapon, or 0.
            const bool emptyNone = *it == "";
            if (!ReadTableField(*it, key.rule, field) && !emptyNone) {
                table.AddCell(row, key.key,
                              "holds " + Shown(*it) +
                                  ", which is not a whole number (it loads as " + Str(field) + ")");
            } else if (key.rule == TableKeyRule::Number && field < 0) {
                table.AddCell(row, key.key, "is " + Str(field) + "; it must not be negative");
            } else if (key.rule != TableKeyRule::Number && field < -1) {
                table.AddCell(row, key.key, "is " + Str(field) + "; -1 is none, ids start at 0");
            } else if (field > kMaxTableValue) {
                table.AddCell(row, key.key,
                              "is " + Str(field) + ", far above any balance value (at most " +
                                  Str(kMaxTableValue) + ")");
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

template <typename Record>
bool Has(const Row<Record>& row, std::string_view key) {
    return row.badKeys.count(key) == 0;
}

template <typename Record>
std::set<int32_t> Ids(const Table<Record>& table, int32_t Record::*field) {
    std::set<int32_t> ids;
    for (const Row<Record>& row : table.rows)
        ids.insert(row.record.*field);
    return ids;
}

// Lookups take the first row with a key, so a later repeat is dead data.
template <typename Record, typename KeyOf>
void CheckRepeats(Table<Record>& table, std::string_view key, KeyOf keyOf,
                  const std::string& what) {
    std::map<decltype(keyOf(table.rows.front().record)), int> first;
    for (Row<Record>& row : table.rows) {
        if (!Has(row, key)) continue;
        const auto k = keyOf(row.record);
        const auto [it, fresh] = first.emplace(k, row.number);
        if (!fresh) {
            table.AddCell(row, key,
                          "repeats " + what + " of row " + Str(it->second) +
                              "; lookups only ever see the first");
        }
    }
}

// Ids that are positions in the asset lists must count 0, 1, 2, ... in table order, and stop
// where the assets do.
template <typename Record>
void CheckIdsArePositions(Table<Record>& table, const std::string& what, int32_t assetCount) {
    int32_t position = 0;
    for (Row<Record>& row : table.rows) {
        if (Has(row, "id") && row.record.id != position) {
            table.AddCell(row, "id",
                          "is " + Str(row.record.id) + " but should be " + Str(position) + " (a " +
                              what + "'s id is its place in the list)");
        } else if (Has(row, "id") && position >= assetCount) {
            table.AddCell(row, "id",
                          "is " + Str(row.record.id) + ", but the game has art for " + what +
                              " ids 0 to " + Str(assetCount - 1) + " only");
        }
        ++position;
    }
}

struct Tables {
    Table<HeroShopDataSave> hero;
    Table<HeroesDataSave> heroDetail;
    Table<SpinDataSave> spin;
    Table<DailyRewardSave> daily;
    Table<ShopDataSave> shop;
    Table<WeaponDataSave> weapons;
    Table<EnemySpawnChapter> chapters[2];
    Table<LevelDataSave> exp;
};

}  // namespace TableRows
