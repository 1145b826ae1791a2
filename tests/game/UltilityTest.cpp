/*
 * Checks that an icon shrinks to fit inside a limit box without changing its proportions. The
 * first test feeds plain sizes to FitIconSize. The second goes through FixedIconSize, which gives
 * an image its sprite and leaves the fitted size on the RectTransform of the same object.
 */
#include "game/core/Ultility.h"

#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace {

struct FitCase {
    tw::Vec2 scaled;
    tw::Vec2 threshold;
    tw::Vec2 expected;
};

TEST(Ultility, FitIconSizeFitsWidthThenHeightKeepingTheRatio) {
    // The 600x300 row shows how the two steps chain: limiting the width to 150 gives 150x75, and
    // the height, still above 50, then scales that result to 100x50.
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

TEST(Ultility, FixedIconSizeFitsARealImageKeepingItsAspect) {
    tw::TestApp app;
    tw::GameObject& canvas = tw::UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    tw::GameObject& go = canvas.CreateChild<tw::RectTransform>("Icon");
    tw::Image& icon = go.AddComponent<tw::Image>();
    Ultility::FixedIconSize(icon, tw::Shapes::Capsule(200, 100), {150, 150});
    tw::Vec2 size = static_cast<tw::RectTransform&>(go.transform()).sizeDelta();
    // The 200x100 shape is cut to width 150, and the height follows as 100 * 150 / 200 = 75.
    EXPECT_NEAR(size.x, 150, 1e-3);
    EXPECT_NEAR(size.y, 75, 1e-3);
    EXPECT_NE(icon.sprite(), nullptr);
}
