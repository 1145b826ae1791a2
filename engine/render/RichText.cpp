/*
 * Reads colour and bold markup into styled stretches of text, and decodes UTF-8 into code points.
 * ForEachRun does the scanning: at each '<' it asks ReadTag for a known tag, and it tracks the
 * style with a colour stack and a bold counter. Parse collects its runs into spans, and StripTags
 * joins the text of those spans. The decoder stands apart from the markup code and replaces
 * malformed sequences without stopping.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace tw {

namespace {
// Names must be lower case here, since ParseColor lowers its input before comparing; rgb is packed
// as 0xRRGGBB.
struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNames[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose };
// Length counts both angle brackets, so the scanner can step over the tag with it. Kind None means
// the '<' is ordinary text.
struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    size_t length = 0;
};

// Reads a known tag starting at text[i] == '<'.
Tag ReadTag(std::string_view text, size_t i) {
    // The first '>' ends the tag. In "<b <b>" the body is "b <b", which is unknown, and the
    // scanner then finds the real "<b>" further on.
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) return {};
    std::string_view body = text.substr(i + 1, close - i - 1);
    Tag t;
    t.length = close - i + 1;
    std::string lower = Lower(body);
    if (lower == "b")
        t.kind = TagKind::BoldOpen;
    else if (lower == "/b")
        t.kind = TagKind::BoldClose;
    else if (lower == "/color")
        t.kind = TagKind::ColorClose;
    else if (lower.rfind("color=", 0) == 0) {
        // Taken from body, not lower, so the value keeps its case; lowering does not change the
        // length, so offset 6 fits both.
        std::string_view value = body.substr(6);
        // Quotes are removed only as a matching pair, and the size test stops a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        auto c = RichText::ParseColor(value);
        // An unreadable colour makes the whole tag plain text.
        if (!c) return {};
        t.kind = TagKind::ColorOpen;
        t.color = *c;
    }
    return t.kind == TagKind::None ? Tag{} : t;
}
}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        // Alpha starts at 255, so the six-digit form is opaque.
        uint8_t bytes[4] = {0, 0, 0, 255};
        // Each step reads two digits after the '#': for "#FF8000", k = 0, 2 and 4 fill bytes 0, 1
        // and 2 with 255, 128 and 0.
        for (size_t k = 0; k + 1 < v.size(); k += 2) {
            int hi = HexDigit(v[k + 1]), lo = k + 2 < v.size() ? HexDigit(v[k + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return Color::RGBA(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    std::string name = Lower(v);
    for (const auto& n : kNames)
        if (name == n.name)
            return Color::RGBA((n.rgb >> 16) & 0xFF, (n.rgb >> 8) & 0xFF, n.rgb & 0xFF);
    return std::nullopt;
}

void RichText::ForEachRun(std::string_view text, Color base, bool bold, std::vector<Color>& colors,
                          const std::function<void(std::string_view, Color, bool)>& run) {
    // The base colour sits at the bottom and is not popped, so back() stays valid throughout.
    colors.assign(1, base);
    int boldDepth = 0;
    // Text between tags that take effect is one stretch of the source: unused tags stay in it.
    size_t begin = 0;
    // Sends the text from begin up to end in the current style. Empty stretches are skipped, so
    // adjacent tags cause no call.
    auto flush = [&](size_t end) {
        if (end > begin) {
            Color c = colors.back();
            // The base entry already carries its own alpha, so only tag colours are multiplied: a
            // tag alpha of 0.5 over a base alpha of 0.5 gives 0.25.
            if (colors.size() > 1) c.a *= base.a;
            run(text.substr(begin, end - begin), c, bold || boldDepth > 0);
        }
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Tag t = ReadTag(text, i);
            bool used = true;
            switch (t.kind) {
                case TagKind::ColorOpen:
                    // Flushing comes before the style change in each case, so the text before the
                    // tag keeps the old style.
                    flush(i);
                    colors.push_back(t.color);
                    break;
                case TagKind::ColorClose:
                    if (colors.size() > 1) {
                        flush(i);
                        colors.pop_back();
                    } else
                        used = false;
                    break;
                case TagKind::BoldOpen:
                    flush(i);
                    // A count rather than a flag, so in "<b><b>x</b>y</b>" the y is still bold.
                    ++boldDepth;
                    break;
                case TagKind::BoldClose:
                    if (boldDepth > 0) {
                        flush(i);
                        --boldDepth;
                    } else
                        used = false;
                    break;
                case TagKind::None:
                    used = false;
                    break;
            }
            // A used tag is cut out by moving begin past it. Otherwise only i moves, by one
            // character, and the '<' remains part of the stretch.
            if (used) {
                i += t.length;
                begin = i;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
}

std::vector<TextSpan> RichText::Parse(std::string_view text, Color base, bool bold) {
    std::vector<TextSpan> spans;
    std::vector<Color> colors;
    ForEachRun(text, base, bold, colors, [&spans](std::string_view piece, Color c, bool b) {
        // Joins neighbours of equal style: "a<b></b>b" comes out as the single span "ab".
        if (!spans.empty() && spans.back().color == c && spans.back().bold == b)
            spans.back().text += piece;
        else
            spans.push_back(TextSpan{std::string(piece), c, b});
    });
    return spans;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (auto& s : Parse(text, Color::White()))
        out += s.text;
    return out;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    // Each byte yields at most one code point, so this much room is enough.
    out.reserve(out.size() + s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // This also catches a sequence cut off by the end of the input, before the loop below
        // could read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F = 3, and 3 << 6 | 29
        // gives E9 (all hexadecimal).
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so C3 41 becomes U+FFFD followed by 'A' and the valid
            // letter is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

}  // namespace tw
