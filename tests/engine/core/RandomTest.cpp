#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The same seed draws the same integers from every standard library: the desktop build
// (libstdc++) and the phone's (libc++) play a seeded run alike, so a recording made on one
// replays on the other. The figures are this generator's own, pinned.
TEST(Random, ASeedDrawsTheSameIntegersWhateverTheStandardLibrary) {
    const struct {
        int from, to;
        std::vector<int> drawn;
    } cases[] = {
        {0, 10, {5, 0, 8, 6, 1, 8, 9, 8, 1, 0}},
        {INT_MIN, INT_MAX, {746995417, -314955593, -1099414385, 1045686523}},
    };
    for (const auto& c : cases) {
        tw::Random r(7);
        std::vector<int> got;
        for (size_t i = 0; i < c.drawn.size(); ++i)
            got.push_back(r.Range(c.from, c.to));
        EXPECT_EQ(got, c.drawn) << c.from << ".." << c.to;
    }
}

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
    tw::Random r(11);
    const struct {
        int from, to;
    } cases[] = {{0, 1}, {-3, 4}, {5, 5}, {9, 2}, {INT_MIN, INT_MIN + 2}};
    for (const auto& c : cases) {
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.from, c.to);
            if (c.to <= c.from) {
                ASSERT_EQ(v, c.from);  // an empty range gives its start
                continue;
            }
            ASSERT_GE(v, c.from);
            ASSERT_LT(v, c.to);
            sawLow |= v == c.from;
            sawHigh |= v == c.to - 1;
        }
        if (c.to > c.from) {
            EXPECT_TRUE(sawLow && sawHigh) << c.from << ".." << c.to;
        }
    }
}

}  // namespace
