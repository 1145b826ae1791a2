/*
 * Checks how UrlForLog shortens a URL: user info up to the last @ before the host is dropped, a
 * query with its fragment becomes "?...", and an @ in the path stays, as does text without a
 * scheme.
 */
#include "engine/platform/UrlForLog.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(UrlForLog, LeavesOutUserInfoAndQuery) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://data.example/Tumbleweld/hero.json", "https://data.example/Tumbleweld/hero.json"},
        {"https://u:p@data.example:8443/x", "https://data.example:8443/x"},
        {"https://u@data.example", "https://data.example"},
        {"https://a@b@data.example/x?k=1", "https://data.example/x?..."},
        {"https://data.example/x?token=abc#f", "https://data.example/x?..."},
        {"https://data.example/a@b", "https://data.example/a@b"},
        {"no scheme?x", "no scheme?..."},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(tw::UrlForLog(url), shown) << url;
}

}  // namespace
