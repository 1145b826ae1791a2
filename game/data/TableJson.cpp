#include "game/data/TableJson.h"

namespace {

// Where the nesting first passes the cap (a byte offset), judged by the brackets outside
// strings. For text that is valid JSON this is its true depth; malformed text fails one way or
// the other.
std::optional<size_t> FirstTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxTableNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadTableJson(std::string_view text, nlohmann::json& out) {
    if (const std::optional<size_t> at = FirstTooDeep(text)) {
        return "nested deeper than " + std::to_string(kMaxTableNesting) + " levels (at byte " +
               std::to_string(*at + 1) + ")";
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The reader quotes what it last read, which can be the rest of a long text.
        return CutText(std::string("invalid JSON: ") + e.what());
    }
    return std::nullopt;
}

std::string CutText(std::string text, size_t max) {
    if (text.size() <= max) return text;
    const size_t keep = max > 3 ? max - 3 : 0;
    text.resize(keep);
    // Never end inside a UTF-8 sequence: drop continuation bytes and the lead byte they follow.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80) != 0) text.pop_back();
    return text + "...";
}
