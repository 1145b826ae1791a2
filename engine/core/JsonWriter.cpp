/*
 * Escapes text and formats integers as JSON straight onto the end of the caller's string. Strings
 * are walked byte by byte: ASCII goes through a switch of escapes, while a byte with the high bit
 * set must begin a complete, valid UTF-8 sequence to be copied.
 */
#include "engine/core/JsonWriter.h"

#include <charconv>

namespace tw {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // The length of a well-formed sequence starting here, or 0.
            size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
            if (n > 0 && i + n <= text.size()) {
                // Drops the length bits of the lead byte. For C3 A9, n is 2, the mask is 0x1F and
                // cp starts at 3; the next byte makes it (3 << 6) | 0x29 = 0xE9.
                char32_t cp = c & (0x7F >> n);
                for (size_t k = 1; k < n && n > 0; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(text[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        n = 0;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
                // Right byte patterns are not enough: C0 80 decodes to 0, which fits in one byte,
                // so it is refused, as are surrogates and values above 0x10FFFF.
                const bool shortest = n == 2   ? cp >= 0x80
                                      : n == 3 ? cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)
                                               : cp >= 0x10000 && cp <= 0x10FFFF;
                if (n > 0 && !shortest) n = 0;
            } else {
                n = 0;
            }
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so a valid character right after a broken lead byte is
                // still kept.
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendJsonInt(std::string& out, int64_t value) {
    // The longest int64_t takes 20 characters with its sign, so the conversion always fits.
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, done.ptr);
}

}  // namespace tw
