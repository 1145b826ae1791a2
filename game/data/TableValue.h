#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/TableSchema.h"

// Shared by the parser and the table check, so both read a value the same way.

// The text form of a value: a string as it stands, anything else as JSON writes it (5, 1.5,
// true, [1]). Only the integers among these parse.
std::string TableValueText(const nlohmann::json& value);

// Stores a present, non-null value into its field by the key's rule. Returns false when the
// text was no integer (the field then holds the rule's fallback); an empty "id_weapons" text
// counts as read.
bool ReadTableField(const nlohmann::json& value, TableKeyRule rule, int32_t& field);
