/*
 * Checks the easing curves as plain functions, then runs tweens on a TestApp with chosen frame
 * times and compares the values they leave on transforms or variables. Frame times are picked so
 * that a given number of steps lands at a known fraction of the duration, which lets midpoints be
 * worked out by hand. Midpoints are compared with a tolerance, while end values mostly have to
 * match exactly. The later tests cover how a tween ends: by finishing, by being killed, or with
 * its target.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/testing/TestApp.h"

using namespace tw;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number up to InOutBounce, so a curve declared after that one would not be
    // covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f) << e;
    }
}

// For example OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The three OutBounce inputs, 0.2, 0.5 and
// 0.9, fall on different arcs of the bounce, so a mistake in one arc's constants shows up.
TEST(EaseTest, KnownValuesOfPennerCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},  {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
    // Out-back overshoots before settling.
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.f));
    // The highest point of the curve is about 1.1; the limit sits just below it because sampling
    // in steps of 0.01 may miss the exact top.
    EXPECT_GT(peak, 1.09f);
}

// 0.35 s is not a whole number of 0.013 s frames: the 27th ends at 0.351 s, past the end. The
// exact comparison therefore requires the final frame to be clamped to the end value, with no
// rounding left over from the curve.
TEST(TweenTest, OutBounceEndsExactlyOnItsEndValue) {
    TestApp app(TestAppOptions{.frameTime = 0.013});  // an awkward step
    GameObject& g = GameObject::Create("g");
    g.transform().SetLocalPosition({0.1f, 0.3f});
    bool done = false;
    Tweens::LocalMove(g.transform(), {7.3f, -2.9f}, 0.35f).SetEase(Ease::OutBounce).OnComplete([&] {
        done = true;
    });
    app.RunFor(0.4);
    EXPECT_TRUE(done);
    EXPECT_EQ(g.transform().localPosition(), (Vec2{7.3f, -2.9f}));
}

TEST(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
    TestApp app(TestAppOptions{.frameTime = 0.02});
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Time::SetTimeScale(0);
    // SetUpdate(true) puts this tween on unscaled time; the one below keeps the default and stays
    // at its starting scale.
    Tweens::Scale(a.transform(), 2.f, 0.2f).SetUpdate(true);
    Tweens::Scale(b.transform(), 2.f, 0.2f);
    app.RunFor(0.3);
    EXPECT_EQ(a.transform().localScale(), (Vec2{2, 2}));
    EXPECT_EQ(b.transform().localScale(), (Vec2{1, 1}));
}

// The target goes after two frames of a one-second tween. The tween has to end without calling
// OnComplete, and the handle t must still be usable to ask about it.
TEST(TweenTest, DiesWithItsTarget) {
    TestApp app;
    GameObject& g = GameObject::Create("g");
    bool completed = false;
    Tween t = Tweens::MoveX(g.transform(), 10, 1).OnComplete([&] { completed = true; });
    app.Step(2);
    Destroy(g);
    app.Step(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenTest, DelayStartsFromTheValueAtStartAndRelativeAdds) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    GameObject& g = GameObject::Create("g");
    Tweens::LocalMoveX(g.transform(), 5, 0.5f).SetDelay(0.3f).SetRelative().SetEase(Ease::Linear);
    // 0.2 s into a delay of 0.3 s, so the tween has not read its start value yet.
    app.Step(2);
    g.transform().SetLocalPosition({100, 0});  // moved before the tween starts
    app.Step(1);
    app.Step(10);
    // 100 + 5: the start is read when the delay ends. Read at creation, it would have been 0 and
    // the tween would have ended at 5.
    EXPECT_FLOAT_EQ(g.transform().localPosition().x, 105);
}

TEST(TweenTest, YoyoLoopsReturnToStartAndEndlessLoopsKeepGoing) {
    TestApp app(TestAppOptions{.frameTime = 0.05});
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    // Two yoyo loops are one leg up and one back, 0.5 s each: the first ten steps end at the top,
    // and the following 0.6 s cover the way down.
    Tweens::LocalMoveY(a.transform(), 4, 0.5f).SetLoops(2, LoopType::Yoyo);
    Tween endless = Tweens::Rotate(b.transform(), 360, 0.5f).SetLoops(-1).SetEase(Ease::Linear);
    app.Step(10);
    EXPECT_NEAR(a.transform().localPosition().y, 4, 1e-4);
    app.RunFor(0.6);
    EXPECT_EQ(a.transform().localPosition().y, 0);
    app.RunFor(5);
    // About 6.1 s have passed, some twelve loops of 0.5 s, and with -1 loops only Kill ends it.
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST(TweenTest, GenericValueAndKillByTarget) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    GameObject& g = GameObject::Create("g");
    float v = 1;
    Tweens::To(
        Ref<Object>(g), [&] { return v; }, [&](float x) { v = x; }, 3, 1)
        .SetEase(Ease::Linear);
    app.Step(5);
    // Halfway through a linear run from 1 to 3.
    EXPECT_NEAR(v, 2, 1e-4);
    // Returns how many tweens were killed; passing true also moves them to their end value first,
    // hence the 3 below.
    EXPECT_EQ(Tweens::Kill(g, true), 1);
    EXPECT_EQ(v, 3);
}

// A killed tween must land where its last loop would have ended. From 100, a relative 4 gives 104;
// an even number of yoyo legs returns to 100 and an odd number ends on 4. This has to hold even
// during the delay, before the tween has started moving.
TEST(TweenTest, KillCompletingLandsWhereTheTweenWouldHaveEnded) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    struct Case {
        const char* name;
        bool relative;
        int loops;
        float delay;
        float expected;  // from y = 100, tweened to (or by) 4
    } cases[] = {
        {"relative, killed during its delay", true, 1, 1.f, 104},
        {"relative, killed while running", true, 1, 0.f, 104},
        {"yoyo ending on a backward leg", false, 2, 0.f, 100},
        {"yoyo ending on a forward leg", false, 3, 0.f, 4},
        {"yoyo killed during its delay", false, 2, 1.f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = GameObject::Create(c.name);
        g.transform().SetLocalPosition({0, 100});
        Tween t = Tweens::LocalMoveY(g.transform(), 4, 0.5f)
                      .SetRelative(c.relative)
                      .SetLoops(c.loops, LoopType::Yoyo)
                      .SetDelay(c.delay);
        // 0.2 s: still within the 1 s delay, or on the first 0.5 s leg when there is none.
        app.Step(2);
        bool completed = false;
        t.OnComplete([&] { completed = true; });
        t.Kill(true);
        EXPECT_TRUE(completed);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_FLOAT_EQ(g.transform().localPosition().y, c.expected);
    }
}

// Finished tweens hand their state to the next ones; a state some handle still holds is not
// reused under it, and callables too big to keep inline still run.
TEST(TweenTest, TweensStartedAgainAndAgainEachRunWholeAndKeptHandlesStayTheirs) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    GameObject& g = GameObject::Create("g");
    // This handle is held through all the runs below, so its finished state must not be handed to
    // any of them.
    Tween kept = Tweens::MoveX(g.transform(), 4, 0.3f).SetEase(Ease::Linear);
    app.Step(4);
    ASSERT_TRUE(kept.IsComplete());
    for (int run = 0; run < 100; ++run) {
        int completions = 0;
        // Ends run from 0 to 6 and change with each run, so a value left over from the previous
        // tween would be noticed.
        const float end = static_cast<float>(run % 7);
        g.transform().SetPosition({0, 0});
        Tweens::MoveX(g.transform(), end, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
        // Half of the 0.2 s duration; the two steps after it pass the end, so the callback has run
        // before the local counter it refers to goes out of scope.
        app.Step(1);
        EXPECT_NEAR(g.transform().position().x, end * 0.5f, 1e-4) << "run " << run;
        app.Step(2);
        EXPECT_EQ(g.transform().position().x, end) << "run " << run;
        EXPECT_EQ(completions, 1) << "run " << run;
        EXPECT_TRUE(kept.IsComplete()) << "a held tween keeps its own state";
        EXPECT_FALSE(kept.IsActive());
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // A getter with a large capture, an empty callback and one that is a std::function.
    struct Big {
        float values[32] = {};
    } big;
    // Only the last element is set, so a capture that was cut short would not give the 2 the tween
    // should start from.
    big.values[31] = 2;
    float v = 0;
    bool called = false;
    std::function<void()> later = [&] { called = true; };
    // The callback is an empty std::function, which throws std::bad_function_call when called, so
    // the tween has to notice that it is empty and still finish at 6.
    Tweens::To(
        Ref<Object>(g), [big] { return big.values[31]; }, [&](float x) { v = x; }, 6, 0.2f)
        .SetEase(Ease::Linear)
        .OnComplete(std::function<void()>{});
    Tweens::MoveY(g.transform(), 1, 0.1f).OnComplete(later);
    app.Step(1);
    EXPECT_NEAR(v, 4, 1e-4) << "started from the big getter's 2";
    app.Step(2);
    EXPECT_EQ(v, 6);
    EXPECT_TRUE(called);
}
