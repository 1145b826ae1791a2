#include "game/data/ShippedTableCheck.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/data/TableJson.h"

namespace {

// Each pass leaves out at least one row, and the tables hold a few hundred; this bounds a
// pathological chain of rows that each break the next.
constexpr int kMaxPasses = 16;

// `text` without the rows (counted from 1) in `rows`; as it stands when it is no array.
std::string WithoutRows(const std::string& text, const std::set<int>& rows) {
    nlohmann::json table;
    if (ReadTableJson(text, table) || !table.is_array()) return text;
    nlohmann::json kept = nlohmann::json::array();
    for (size_t i = 0; i < table.size(); ++i)
        if (rows.count(static_cast<int>(i) + 1) == 0) kept.push_back(std::move(table[i]));
    return kept.dump();
}

}  // namespace

TableTexts LeaveOutFailingRows(TableTexts texts, const TableCheckLimits& limits) {
    std::set<std::string> logged;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        std::array<std::set<int>, kTableNames.size()> failing;
        bool anyRow = false;
        for (const TableProblem& p : CheckTableTexts(texts, limits)) {
            if (p.row > 0 && p.table < failing.size()) {
                failing[p.table].insert(p.row);
                anyRow = true;
            }
            // Rows after a left-out one move up: a later pass may name the same fault again.
            if (!logged.insert(p.text).second) continue;
            tw::Log::Warning("Shipped table check: " + p.text +
                             (p.row > 0 ? " (row left out)" : ""));
        }
        if (!anyRow) break;
        for (size_t i = 0; i < texts.size(); ++i)
            if (!failing[i].empty() && texts[i]) texts[i] = WithoutRows(*texts[i], failing[i]);
    }
    return texts;
}
