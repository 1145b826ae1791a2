#include "game/data/TableValue.h"

#include <limits>
#include <optional>

#include "game/data/TableParser.h"

std::string TableValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.dump();
}

bool ReadTableField(const nlohmann::json& value, TableKeyRule rule, int32_t& field) {
    // Same result as parsing TableValueText(value), without building the text: JSON writes a
    // fraction, an exponent, a literal, an array or an object in a form that never parses as an
    // integer and is never empty.
    std::optional<int32_t> parsed;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (rule == TableKeyRule::OptionalId && text.empty()) return true;
        parsed = ParseTableInt(text);
    } else if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            parsed = static_cast<int32_t>(n);
        }
    } else if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
            parsed = static_cast<int32_t>(n);
        }
    }
    if (parsed) {
        field = *parsed;
        return true;
    }
    field = rule == TableKeyRule::HeroId ? -1 : 0;
    return false;
}
