// The heroes grid as a player with a mouse meets it: on the phone shapes that cut its last row
// (19.5:9 and 21:9) it shows a bar, and the wheel, from the window's own events through the UI,
// scrolls it to its ends and no further; a 16:9 screen holds the whole grid and shows none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/WindowSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollRect.h"
#include "tests/game/MenuTestRig.h"
#include "tests/game/ScreenRects.h"

namespace {

using menutest::MenuPath;
using menutest::MenuRig;

const std::string kList = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/HeroList";

struct HeroGridScroll : ::testing::TestWithParam<tw::Vec2> {
    MenuRig rig;

    bool OpenHeroes() {
        screenrects::PlayScreen(rig.app, GetParam());
        if (!rig.RunToMenu() || !rig.ui.Tap(MenuPath("HeroesButton"))) return false;
        rig.app.RunFor(1.5);
        return rig.Find(kList + "/Viewport") != nullptr;
    }
    tw::ScrollBar& Bar() { return *rig.Find(kList + "/ScrollBar")->GetComponent<tw::ScrollBar>(); }
    float ContentY() {
        return static_cast<tw::RectTransform&>(rig.Find(kList + "/Viewport/Content")->transform())
            .anchoredPosition()
            .y;
    }
    float Range() {
        auto* scroll = rig.Find(kList + "/Viewport")->GetComponent<tw::ScrollRect>();
        return scroll->content()->size().y - scroll->viewport()->size().y;
    }
    // One notch of the wheel over the grid, as the window reports it; y < 0 turns towards the
    // player (down the list).
    void Wheel(tw::WindowSystem& window, float y, bool flipped = false) {
        const tw::Vec2 at = rig.ui.ScreenPoint(kList + "/Viewport");
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = 0;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<Sint32>(at.x);
        e.wheel.mouseY = static_cast<Sint32>(at.y);
        window.HandleEvent(e);
        rig.app.Step();
    }
};

TEST_P(HeroGridScroll, HeroesOutOfViewShowABarThatFollowsTheWheel) {
    ASSERT_TRUE(OpenHeroes());
    tw::WindowSystem& window =
        rig.app.engine().AddSystem(std::make_unique<tw::WindowSystem>(nullptr));
    rig.app.Step();
    tw::ScrollBar& bar = Bar();
    if (Range() <= 0) {
        // A screen tall enough for every hero shows no bar, and the wheel moves nothing.
        EXPECT_FALSE(bar.shown());
        EXPECT_FALSE(bar.thumb()->enabled());
        Wheel(window, -3);
        rig.app.Step(30);
        EXPECT_NEAR(ContentY(), 0, 0.5f);
        EXPECT_LT(GetParam().x / GetParam().y, 2.f) << "only 16:9 holds the whole grid";
        return;
    }
    ASSERT_TRUE(bar.shown());
    tw::Image* thumb = bar.thumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->enabled() && thumb->gameObject().activeInHierarchy());
    EXPECT_LT(bar.thumbShare(), 1.f);
    const tw::Rect track = screenrects::Of(rig.app, kList + "/ScrollBar");
    const tw::Rect atTop = screenrects::Of(rig.app, kList + "/ScrollBar/Thumb");
    EXPECT_NEAR(atTop.y, track.y, 1) << "the thumb starts at the top of its track";
    EXPECT_LT(atTop.height, track.height - 1);

    Wheel(window, -1);
    const float oneNotch = ContentY();
    EXPECT_GT(oneNotch, 0) << "turning the wheel towards the player goes down the list";
    EXPECT_GT(bar.position(), 0);
    for (int i = 0; i < 40; ++i)
        Wheel(window, -1);
    rig.app.Step(30);
    EXPECT_NEAR(ContentY(), Range(), 0.5f) << "the wheel stops at the last row";
    EXPECT_NEAR(bar.position(), 1, 1e-3);
    const tw::Rect atBottom = screenrects::Of(rig.app, kList + "/ScrollBar/Thumb");
    EXPECT_NEAR(atBottom.y + atBottom.height, track.y + track.height, 1);

    // Natural scrolling turns the sign over: the same gesture goes back up.
    Wheel(window, -1, /*flipped=*/true);
    EXPECT_LT(ContentY(), Range());
    for (int i = 0; i < 40; ++i)
        Wheel(window, 1);
    rig.app.Step(30);
    EXPECT_NEAR(ContentY(), 0, 0.5f) << "and up to the first row, no further";
}

TEST_P(HeroGridScroll, TheWheelOverSomethingElseLeavesTheGridAlone) {
    ASSERT_TRUE(OpenHeroes());
    tw::WindowSystem& window =
        rig.app.engine().AddSystem(std::make_unique<tw::WindowSystem>(nullptr));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -3;
    e.wheel.preciseY = -3;
    const tw::Vec2 elsewhere =
        rig.ui.ScreenPoint("ScreenCanvas/ScreenParent/HeroScreen/SafeArea/Selected");
    e.wheel.mouseX = static_cast<Sint32>(elsewhere.x);
    e.wheel.mouseY = static_cast<Sint32>(elsewhere.y);
    window.HandleEvent(e);
    rig.app.Step(5);
    EXPECT_NEAR(ContentY(), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Phones, HeroGridScroll,
                         ::testing::Values(tw::Vec2{1920, 1080}, tw::Vec2{2400, 1080},
                                           tw::Vec2{2520, 1080}),
                         [](const auto& info) { return std::to_string(int(info.param.x)); });

}  // namespace
