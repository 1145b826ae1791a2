/*
 * Dumps the kv table of a SQLite file, opened read-only so that a missing file is not created.
 */
#include "engine/testing/StoreRows.h"

#include <sqlite3.h>

namespace tw::testing {

std::vector<std::string> StoreRows(const std::string& databasePath) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it must be closed here
        // too.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), quote(value) FROM kv ORDER BY key", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < 3; ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                if (c) row += ' ';
                if (t) row += reinterpret_cast<const char*>(t);
            }
            rows.push_back(row);
        }
    }
    // Still null when prepare failed, as it does without a kv table; finalize then does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

}  // namespace tw::testing
