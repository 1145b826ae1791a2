/*
 * Shows that indexing an unknown outer key creates its empty inner map, while ContainsKey adds
 * nothing.
 */
#include "game/core/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MultiKeyDictionary, IndexingAddsAnInnerMapContainsKeyNever) {
    MultiKeyDictionary<std::string, int, float> d;
    d["gold"][3] = 1.5f;
    EXPECT_EQ(d.size(), 1u);

    EXPECT_FALSE(d.ContainsKey("gem", 3));
    // Size counts outer keys, so a lookup that inserted "gem" would make this 2.
    EXPECT_EQ(d.size(), 1u);
    EXPECT_TRUE(d.ContainsKey("gold", 3));
    EXPECT_FALSE(d.ContainsKey("gold", 4));

    auto& inner = d["gem"];
    EXPECT_TRUE(inner.empty());
    EXPECT_EQ(d.size(), 2u);
    EXPECT_TRUE(d.ContainsKey("gem"));
    EXPECT_FALSE(d.ContainsKey("gem", 3));
}

}  // namespace
