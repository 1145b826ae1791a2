#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

// A piece of text drawn in one style.
struct TextSpan {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};

namespace RichText {
// Splits marked-up text into styled spans. Known tags: <color=NAME>, <color=#RRGGBB>,
// <color=#RRGGBBAA> and </color>, <b> and </b>; they nest. A tag that is not one of these (or a
// closing tag with nothing open) is kept as written; an open tag that is never closed runs to the
// end. The base colour's alpha multiplies the tag colours.
std::vector<TextSpan> Parse(std::string_view text, Color base, bool bold = false);
// The same reading without building spans: `run` gets each stretch of text between the tags that
// take effect, in order, with its colour and boldness (neighbouring stretches may share a style).
// `colors` is storage for the colour stack, kept by the caller so the parse allocates nothing.
void ForEachRun(std::string_view text, Color base, bool bold, std::vector<Color>& colors,
                const std::function<void(std::string_view, Color, bool)>& run);
// Colour names as rich text knows them ("red", "green", "orange"...), or #RRGGBB / #RRGGBBAA.
std::optional<Color> ParseColor(std::string_view value);
// The text without its known tags.
std::string StripTags(std::string_view text);
}  // namespace RichText

// UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
// The same appended to `out`, whose capacity a caller may keep.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace tw
