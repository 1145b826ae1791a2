#pragma once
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
// Colour names as rich text knows them ("red", "green", "orange"...), or #RRGGBB / #RRGGBBAA.
std::optional<Color> ParseColor(std::string_view value);
// The text without its known tags.
std::string StripTags(std::string_view text);
}  // namespace RichText

// UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace tw
