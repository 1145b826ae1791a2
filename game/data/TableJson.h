#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The one way a table text becomes JSON, for the loader and the check alike.

// A table is an array of rows of plain values, two levels deep; designer's notes may nest a
// little more. Anything deeper is refused before the JSON reader sees it, so no later step that
// walks or prints a value can recurse without bound.
inline constexpr int kMaxTableNesting = 64;

// Longest message or value text that reaches a log line or a report.
inline constexpr size_t kMaxShownText = 200;

// Reads `text` into `out`. On failure returns the reason ("invalid JSON: ...", "nested deeper
// than 64 levels ..."), cut to kMaxShownText.
std::optional<std::string> ReadTableJson(std::string_view text, nlohmann::json& out);

// `text` as it stands when it is at most `max` bytes, else its start and "...".
std::string CutText(std::string text, size_t max = kMaxShownText);
