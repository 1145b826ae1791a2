#pragma once
#include <string>
#include <vector>

namespace tw::testing {

// Every key of a key-value store's database file as "key type value" (SQLite's quoting of the
// value), in key order: two saved records compare as equal lists. Empty when the file cannot be
// opened.
std::vector<std::string> StoreRows(const std::string& databasePath);

}  // namespace tw::testing
