#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// Appends JSON text to a kept buffer, byte for byte as the JSON library's compact dump() writes
// it, so a line or record written every frame costs no allocation once the buffer has grown.

// `text` quoted and escaped: the short escapes, \u00XX for other control characters, UTF-8 as it
// is, and each byte that is no UTF-8 as U+FFFD (the library would throw on it).
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonInt(std::string& out, int64_t value);

}  // namespace tw
