// The screen's safe area and density come from a display source that the render system reads
// again when the window system reports a turn, a resize or a return from the background; here a
// fake plays the phone's window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowSystem.h"
#include "engine/testing/FakePhoneDisplay.h"
#include "engine/testing/TestApp.h"

namespace tw {
namespace {

constexpr ScreenInsets kCutOutLeft{110, 0, 0, 0};
constexpr ScreenInsets kCutOutRight{0, 110, 0, 0};

struct Phone {
    TestApp app;
    FakePhoneDisplay display{DisplayReport{kCutOutLeft, 2.75f}};
    WindowSystem* window = nullptr;

    Phone() {
        RenderSystem& render = *app.engine().GetSystem<RenderSystem>();
        static_cast<NullRenderer&>(render.renderer()).SetOutputSize({2400, 1080});
        render.SetDisplaySource(display.Source());
        window = &app.engine().AddSystem(std::make_unique<WindowSystem>(nullptr));
    }
};

SDL_Event Turned() {
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    e.display.data1 = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    return e;
}

SDL_Event Resized() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    return e;
}

SDL_Event BackFromTheBackground() {
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    return e;
}

TEST(DisplaySource, TheScreenTakesTheInsetsAndDensityTheSourceReports) {
    Phone phone;
    EXPECT_EQ(Screen::safeInsets(), kCutOutLeft);
    EXPECT_FLOAT_EQ(Screen::density(), 2.75f);
    const Rect safe = Screen::safeArea();
    EXPECT_FLOAT_EQ(safe.x, 110);
    EXPECT_FLOAT_EQ(safe.width, 2400 - 110);
    EXPECT_FLOAT_EQ(safe.height, 1080);
}

TEST(DisplaySource, EachDisplayChangeBringsTheNewReportIn) {
    const struct {
        const char* name;
        SDL_Event event;
    } changes[] = {{"turned", Turned()},
                   {"resized", Resized()},
                   {"back from the background", BackFromTheBackground()}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Phone phone;
        phone.display.Report({kCutOutRight, 3.f});
        phone.window->HandleEvent(change.event);
        phone.app.Step();
        EXPECT_EQ(Screen::safeInsets(), kCutOutRight);
        EXPECT_FLOAT_EQ(Screen::density(), 3.f);
        const Rect safe = Screen::safeArea();
        EXPECT_FLOAT_EQ(safe.x, 0);
        EXPECT_FLOAT_EQ(safe.width, 2400 - 110);
    }
}

TEST(DisplaySource, InsetsThatArriveFramesAfterTheTurnAreStillTakenAndThenReadingStops) {
    Phone phone;
    phone.window->HandleEvent(Turned());
    // A phone reports the turn before its window has the new cut-out.
    phone.app.Step(10);
    EXPECT_EQ(Screen::safeInsets(), kCutOutLeft);
    phone.display.ReportInsets(kCutOutRight);
    phone.app.Step();
    EXPECT_EQ(Screen::safeInsets(), kCutOutRight);
    // Settled: the platform is not asked on every frame of the game.
    phone.app.Step(RenderSystem::kDisplaySettleFrames);
    const int reads = phone.display.reads();
    phone.app.Step(60);
    EXPECT_EQ(phone.display.reads(), reads);
}

TEST(DisplaySource, FixedInsetsKeepTheDensityAndReplaceTheSource) {
    Phone phone;
    RenderSystem& render = *phone.app.engine().GetSystem<RenderSystem>();
    render.SetSafeInsets({0, 0, 40, 0});
    EXPECT_EQ(Screen::safeInsets(), (ScreenInsets{0, 0, 40, 0}));
    EXPECT_FLOAT_EQ(Screen::density(), 2.75f);
    // The fake is no longer asked.
    phone.display.ReportInsets(kCutOutRight);
    phone.window->HandleEvent(Turned());
    phone.app.Step(3);
    EXPECT_EQ(Screen::safeInsets(), (ScreenInsets{0, 0, 40, 0}));
}

}  // namespace
}  // namespace tw
