/*
 * Checks two small helpers: buffers leased from a pool, and an insertion sort measured against
 * std::stable_sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/InsertionSort.h"
#include "engine/core/ScratchBuffers.h"

using namespace tw;

TEST(ScratchBuffersTest, NestedLeasesAreDistinctAndBuffersComeBackCleared) {
    ScratchBuffers<int> pool;
    const int* outerData = nullptr;
    {
        auto outer = pool.Take();
        outer->assign({1, 2, 3});
        outerData = outer->data();
        {
            auto inner = pool.Take();
            EXPECT_TRUE(inner->empty());
            inner->assign(100, 7);
        }
        EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));  // the inner loop left it alone
    }
    // Back cleared with its storage: the outer one (returned last) is lent first.
    auto again = pool.Take();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 3u);
    // One element fits in the capacity of at least 3 that came back, so this must not reallocate
    // and the address can be compared with outerData.
    again->push_back(9);
    EXPECT_EQ(again->data(), outerData);
    // The first buffer is still on loan here, so the pool has to hand out the one that grew to 100
    // elements in the inner scope.
    auto second = pool.Take();
    EXPECT_TRUE(second->empty());
    EXPECT_GE(second->capacity(), 100u);
}

TEST(InsertionSortTest, SortsLikeAStableSort) {
    using Item = std::pair<int, int>;  // key, original position
    const std::vector<std::vector<int>> cases = {
        {},
        {5},
        {2, 1},
        {1, 1, 1},
        {3, 1, 2, 1, 3, 0},
        {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
        {0, 2, 0, 2, 1},
    };
    for (const auto& keys : cases) {
        std::vector<Item> items;
        // Pairing each key with its index makes equal keys distinguishable: {1, 1, 1} becomes
        // (1,0), (1,1), (1,2), and a swap of equals, which byKey cannot see, fails the comparison.
        for (int i = 0; i < static_cast<int>(keys.size()); ++i)
            items.push_back({keys[static_cast<size_t>(i)], i});
        std::vector<Item> expected = items;
        auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        InsertionSort(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected) << "case of " << keys.size() << " keys";
    }
}
