#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/time/DateTime.h"

namespace tw {

// A date-time the test knows is well formed; a parse failure fails the test.
inline DateTime P(std::string_view text) {
    std::optional<DateTime> d = DateTime::Parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(DateTime());
}

}  // namespace tw
