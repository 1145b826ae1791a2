/*
 * Drives coroutine routines frame by frame on a real TestApp and checks when they resume, what
 * ends them and what becomes of their frames. A Host component appends a label to its step list at
 * chosen points, so the order and number of labels show exactly how far a routine got after a
 * given number of steps. StartRoutine already runs the body up to its first suspension, so labels
 * can appear before the app has stepped at all. Later resumes come from app.Step or app.RunFor,
 * and the engine's routine count tells whether ended routines were dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
// The routines are member functions, so their frames hold a pointer to the Host and read and write
// its fields after a wait; a Host that is gone must not be resumed into.
struct Host : Behaviour {
    std::vector<std::string> steps;
    // Taken from unscaled time even after a scaled wait, so a test can measure how much real time
    // passed. It stays at -1 until one of the two timed waits has finished.
    double resumedAt = -1;

    Routine WaitScaled(float s) {
        co_await WaitForSeconds{s};
        resumedAt = Time::unscaledTime();
        steps.push_back("scaled");
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        resumedAt = Time::unscaledTime();
        steps.push_back("real");
    }
    // Three labels with two suspensions: "a" comes during StartRoutine, "b" and "c" in the next
    // two frames.
    Routine Frames() {
        steps.push_back("a");
        co_await NextFrame{};
        steps.push_back("b");
        co_await NextFrame{};
        steps.push_back("c");
    }
    Routine Inner() {
        steps.push_back("inner-start");
        co_await NextFrame{};
        steps.push_back("inner-end");
    }
    // The co_return is what makes this a coroutine; it finishes without suspending, so awaiting it
    // must not cost the caller a frame.
    Routine InnerInstant() {
        steps.push_back("instant");
        co_return;
    }
    // Awaits a child that ends at once and then one that needs a frame, covering both ways a
    // caller can be continued.
    Routine Outer() {
        steps.push_back("outer-start");
        co_await InnerInstant();
        co_await Inner();
        steps.push_back("outer-end");
    }
    // Ticks before it waits, so n frames after the start leave n + 1 ticks. It has no end of its
    // own: something outside has to stop it.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
    // Waits a frame first, so the exception comes out of a resume during app.Step and not out of
    // StartRoutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};
}  // namespace

TEST(RoutineTest, RunsSynchronouslyToFirstSuspensionThenOncePerFrame) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    h.StartRoutine(h.Frames());
    EXPECT_EQ(h.steps, (std::vector<std::string>{"a"}));
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"a", "b"}));
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"a", "b", "c"}));
    // The routine has run off its end by now, so the engine must no longer count it.
    EXPECT_EQ(app.engine().routineCount(), 0u);
}

// At scale 0.5 a wait of 1 scaled second lasts 2 real ones: nothing after 1.9 s, done by 2.1 s.
// The tolerance of 0.021 is one 0.02 s frame plus a little for rounding, since a routine can only
// resume on a frame.
TEST(RoutineTest, ScaledWaitTakesTwiceTheRealTimeAtHalfSpeed) {
    TestApp app(TestAppOptions{.frameTime = 0.02});
    auto& h = GameObject::Create("h").AddComponent<Host>();
    Time::SetTimeScale(0.5f);
    double started = Time::unscaledTime();
    h.StartRoutine(h.WaitScaled(1.0f));
    app.RunFor(1.9);
    EXPECT_TRUE(h.steps.empty());
    app.RunFor(0.2);
    ASSERT_EQ(h.steps, (std::vector<std::string>{"scaled"}));
    EXPECT_NEAR(h.resumedAt - started, 2.0, 0.021);
}

TEST(RoutineTest, RealtimeWaitIgnoresTimeScaleZero) {
    TestApp app(TestAppOptions{.frameTime = 0.02});
    auto& h = GameObject::Create("h").AddComponent<Host>();
    Time::SetTimeScale(0);
    h.StartRoutine(h.WaitReal(0.5f));
    h.StartRoutine(h.WaitScaled(0.1f));
    app.RunFor(0.6);
    EXPECT_EQ(h.steps, (std::vector<std::string>{"real"}));  // the scaled one never moves at 0
}

TEST(RoutineTest, WaitUntilResumesTheFrameTheConditionHolds) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    bool flag = false;
    // A static function with parameters and not a capturing lambda: a coroutine's parameters live
    // in its frame, while a lambda's captures live in the lambda object, which may be gone when
    // the routine resumes.
    struct Local {
        static Routine Wait(Host& host, bool& f) {
            co_await WaitUntil{[&f] { return f; }};
            host.steps.push_back("until");
        }
    };
    h.StartRoutine(Local::Wait(h, flag));
    app.Step(5);
    EXPECT_TRUE(h.steps.empty());
    flag = true;
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"until"}));
}

TEST(RoutineTest, WaitUntilMayOwnWhatItCaptures) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    auto flag = std::make_shared<bool>(false);
    struct Local {
        // The pointer and the label are taken by value, so the frame owns its copies. The
        // 40-character label is meant to be too long for the usual small-string storage, so the
        // condition owns heap memory as well.
        static Routine Wait(Host& host, std::shared_ptr<bool> f, std::string label) {
            auto ready = [f, label] { return *f && !label.empty(); };
            co_await WaitUntil{ready};
            host.steps.push_back(label);
        }
    };
    h.StartRoutine(Local::Wait(h, flag, std::string(40, 'x')));
    app.Step(2);
    *flag = true;
    app.Step();
    ASSERT_EQ(h.steps.size(), 1u);
    // Back to one owner: the parameter, the local lambda and any copy kept for the wait have all
    // been destroyed with the finished routine.
    EXPECT_EQ(flag.use_count(), 1);
}

// Conditions of every shape the awaiter keeps (inside itself when small and plain, else on the
// heap) each hold the routine until they turn true, and never let it on in its first frame.
namespace {
bool gPlainFlag = false;
bool PlainFlag() {
    return gPlainFlag;
}
}  // namespace

TEST(RoutineTest, WaitUntilKeepsConditionsOfEverySize) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    bool a = false, b = false, c = false;
    struct Local {
        static Routine NoCapture(Host& host) {
            co_await WaitUntil{[] { return gPlainFlag; }};
            host.steps.push_back("no capture");
        }
        static Routine Pointer(Host& host) {
            co_await WaitUntil{&PlainFlag};
            host.steps.push_back("function");
        }
        static Routine TwoRefs(Host& host, bool& x, bool& y) {
            co_await WaitUntil{[&x, &y] { return x && y; }};
            host.steps.push_back("two");
        }
        static Routine ThreeRefs(Host& host, bool& x, bool& y, bool& z) {
            co_await WaitUntil{[&x, &y, &z] { return x && y && z; }};  // past the kept bytes
            host.steps.push_back("three");
        }
    };
    gPlainFlag = true;  // true from the start: still not in the frame the wait began
    h.StartRoutine(Local::NoCapture(h));
    h.StartRoutine(Local::Pointer(h));
    h.StartRoutine(Local::TwoRefs(h, a, b));
    h.StartRoutine(Local::ThreeRefs(h, a, b, c));
    EXPECT_TRUE(h.steps.empty());
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"no capture", "function"}));
    a = b = true;
    // Three frames with c still false: the two-reference wait ends, the three-reference one must
    // hold through all of them.
    app.Step(3);
    EXPECT_EQ(h.steps, (std::vector<std::string>{"no capture", "function", "two"}));
    c = true;
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"no capture", "function", "two", "three"}));
    // The flag is global and outlives the test, so it is put back for whatever runs next in this
    // process.
    gPlainFlag = false;
}

// The instant child costs no frame, so "inner-start" is reached within StartRoutine. When Inner
// ends one step later, Outer goes on in that same frame and does not wait for another.
TEST(RoutineTest, NestedRoutinesRunInsideTheirCaller) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    h.StartRoutine(h.Outer());
    EXPECT_EQ(h.steps, (std::vector<std::string>{"outer-start", "instant", "inner-start"}));
    app.Step();
    EXPECT_EQ(h.steps, (std::vector<std::string>{"outer-start", "instant", "inner-start",
                                                 "inner-end", "outer-end"}));
}

TEST(RoutineTest, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
    TestApp app;
    GameObject& g = GameObject::Create("h");
    auto& h = g.AddComponent<Host>();
    h.StartRoutine(h.Forever());
    h.SetEnabled(false);
    app.Step(2);
    // One tick at the start and one for each of the two frames, so the disabled behaviour's
    // routine kept running.
    EXPECT_EQ(h.steps.size(), 3u);
    g.SetActive(false);
    app.Step(2);
    EXPECT_EQ(h.steps.size(), 3u);
    g.SetActive(true);
    app.Step(2);
    EXPECT_EQ(h.steps.size(), 3u);  // not restarted by activation
}

TEST(RoutineTest, DestroyAndStopEndRoutines) {
    TestApp app;
    GameObject& g = GameObject::Create("h");
    auto& h = g.AddComponent<Host>();
    RoutineHandle r = h.StartRoutine(h.Forever());
    h.StartRoutine(h.Frames());
    // Stopped after its first tick, which ran inside StartRoutine; that is why "tick" leads the
    // list once and does not return.
    h.StopRoutine(r);
    app.Step(3);
    EXPECT_EQ(h.steps, (std::vector<std::string>{"tick", "a", "b", "c"}));
    h.StartRoutine(h.Forever());
    Destroy(g);
    app.Step(3);
    EXPECT_EQ(app.engine().routineCount(), 0u);
}

TEST(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    TestApp app;
    auto& h = GameObject::Create("h").AddComponent<Host>();
    h.StartRoutine(h.Throws());
    h.StartRoutine(h.Forever());
    app.Step(3);
    EXPECT_TRUE(app.log().ContainsSubstring("boom"));
    EXPECT_EQ(app.log().CountLevel(LogLevel::Error), 1);
    // One tick at the start plus three frames makes four, so the neighbour lost no frame to the
    // exception, not even the one it was thrown in.
    EXPECT_EQ(std::count(h.steps.begin(), h.steps.end(), "tick"), 4);
    EXPECT_EQ(app.engine().routineCount(), 1u);
}

// The body stops its own routine and destroys its owner while it is itself being resumed, so the
// engine has to let it reach the next co_await before the frame can be released.
TEST(RoutineTest, RoutineThatStopsItsOwnerInsideItsBodyIsSafe) {
    TestApp app;
    struct Self : Behaviour {
        int runs = 0;
        Routine Body() {
            ++runs;
            co_await NextFrame{};
            ++runs;
            StopAllRoutines();
            Destroy(gameObject());
            co_await NextFrame{};
            ++runs;
        }
    };
    auto& s = GameObject::Create("s").AddComponent<Self>();
    // The plain reference s dangles once the object is destroyed; the Ref can still be asked and
    // then reads as empty.
    Ref<Self> ref(s);
    s.StartRoutine(s.Body());
    app.Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(app.engine().routineCount(), 0u);
}

TEST(RoutineTest, FinishedRoutinesHandTheirFramesToTheNext) {
    TestApp app;
    auto& host = GameObject::Create("host").AddComponent<Host>();
    // Two frames finish the routine and the third is slack. The steps are returned as a copy,
    // because the next cycle clears the list.
    auto cycle = [&] {
        host.steps.clear();
        host.StartRoutine(host.Frames());
        app.Step(3);
        return host.steps;
    };
    EXPECT_EQ(cycle(), (std::vector<std::string>{"a", "b", "c"}));
    // Counted after a first full run, when that routine's frame is already back in the pool;
    // counted earlier, the first return would look like growth.
    const size_t spare = RoutineFramePool::spareCount();
    // Started and finished again and again, each run is whole and the pool does not grow: every
    // run takes the frame the previous one gave back.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cycle(), (std::vector<std::string>{"a", "b", "c"})) << "run " << i;
    EXPECT_EQ(RoutineFramePool::spareCount(), spare);
    // Nested routines too.
    host.steps.clear();
    host.StartRoutine(host.Outer());
    app.Step(3);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"outer-start", "instant", "inner-start",
                                                    "inner-end", "outer-end"}));
}
