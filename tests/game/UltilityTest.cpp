#include "game/core/Ultility.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    tw::Vec2 scaled;
    tw::Vec2 threshold;
    tw::Vec2 expected;
};

TEST(Ultility, FitIconSizeFitsWidthThenHeightKeepingTheRatio) {
    const FitCase cases[] = {
        {{300, 100}, {150, 150}, {150, 50}},      // too wide
        {{100, 300}, {150, 150}, {50, 150}},      // too tall
        {{120, 80}, {150, 150}, {120, 80}},       // fits: unchanged
        {{150, 150}, {150, 150}, {150, 150}},     // exactly the limit is not "larger"
        {{600, 300}, {150, 50}, {100, 50}},       // width first, then the height still too big
        {{400, 300}, {150, 150}, {150, 112.5f}},  // width fix alone is enough
    };
    for (const auto& c : cases) {
        const tw::Vec2 got = Ultility::FitIconSize(c.scaled, c.threshold);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.scaled.x << "x" << c.scaled.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.scaled.x << "x" << c.scaled.y;
    }
}

}  // namespace
