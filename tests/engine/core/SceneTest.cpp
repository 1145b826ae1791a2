/*
 * Checks scene changes, and with them the time and random helpers. Scenes are registered under a
 * name with a builder function; a load is requested, carried out while a frame runs, and judged by
 * which objects FindGameObject still finds. Marker counts destructions in an integer owned by the
 * test, so a teardown can be observed after the object is gone. The time test drives a manual
 * clock, and the random test compares two equally seeded generators.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
struct Marker : Behaviour {
    // May stay null, in which case the destruction is not counted.
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};
}  // namespace

TEST(SceneTest, LoadSceneReplacesObjectsAtEndOfFrameAndKeepsPersistentOnes) {
    TestApp app;
    int destroyed = 0;
    SceneManager::Register("A", [&](Scene&) {
        GameObject::Create("inA").AddComponent<Marker>().destroyed = &destroyed;
    });
    SceneManager::Register("B", [](Scene&) { GameObject::Create("inB"); });
    std::vector<std::string> loaded;
    // The callback runs for both ways of loading used below, once per scene and in load order.
    SceneManager::AddSceneLoaded([&](Scene& s) { loaded.push_back(s.name()); });

    app.LoadScene("A");
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // app.LoadScene has completed the change when it returns, so "inA" can be found here.
    // SceneManager::LoadScene below only makes the request.
    Ref<GameObject> inA(FindGameObject("inA"));
    ASSERT_TRUE(inA);

    SceneManager::LoadScene("B");
    EXPECT_TRUE(inA);  // still there until the end of this frame
    app.Step();
    EXPECT_FALSE(inA);
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(FindGameObject("inB"), nullptr);
    EXPECT_NE(FindGameObject("keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(app.log().Contains("Scene loaded: A"));
    EXPECT_TRUE(app.log().Contains("Scene loaded: B"));
}

TEST(SceneTest, SceneObjectsWakeAfterTheWholeSceneIsBuilt) {
    TestApp app;
    struct Finder : Behaviour {
        bool sawOther = false;
        // Looks for an object that the builder creates after this component. Waking during
        // AddComponent, as happens outside a builder, would not find it.
        void Awake() override { sawOther = FindGameObject("built-later") != nullptr; }
    };
    Finder* finder = nullptr;
    SceneManager::Register("S", [&](Scene&) {
        finder = &GameObject::Create("first").AddComponent<Finder>();
        GameObject::Create("built-later");
    });
    app.LoadScene("S");
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->sawOther);
}

TEST(SceneTest, AsyncLoadWaitsForActivation) {
    TestApp app;
    SceneManager::Register("Next", [](Scene&) { GameObject::Create("next-root"); });
    auto op = SceneManager::LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    app.Step(5);
    // Progress rests at 0.9 while activation is held back, however many frames pass; the last
    // tenth stands for the scene change itself.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(FindGameObject("next-root"), nullptr);
    op->allowSceneActivation = true;
    app.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_NE(FindGameObject("next-root"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
}

TEST(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    TestApp app;
    GameObject::Create("stay");
    SceneManager::LoadScene("Nowhere");
    app.Step();
    // The current scene must not be unloaded before the name is known to exist.
    EXPECT_NE(FindGameObject("stay"), nullptr);
    EXPECT_EQ(app.log().CountLevel(LogLevel::Error), 1);
}

TEST(TimeTest, FrameTimeIsCappedAndFixedStepsAreBounded) {
    TestApp app(TestAppOptions{.frameTime = 0.02});
    struct Counter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate, deltaTime reports the fixed step, not the frame's length.
            fixedDelta = Time::deltaTime();
        }
    };
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    app.Step(50);  // one second
    EXPECT_EQ(c.fixed, 50);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
    app.clock().Advance(5.0);  // a long stall
    app.Step();
    // The 5 s stall is cut to the maximum frame time. Uncut, it would ask for 250 fixed steps of
    // 0.02 s in one frame; the next check allows 18 at most.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaxFrameTime);
    EXPECT_LE(c.fixed, 50 + 18);
    Time::SetTimeScale(0);
    int before = c.fixed;
    app.Step(10);
    // At time scale 0 frames still run but no fixed step becomes due.
    EXPECT_EQ(c.fixed, before);
}

TEST(RandomTest, RangesAndSeeding) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(3, 7);
        EXPECT_GE(v, 3);
        // The integer range leaves out its upper end, so the results are 3 to 6; the float range
        // below is allowed to reach its end.
        EXPECT_LT(v, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        float f = a.Range(-1.f, 1.f);
        // The result is dropped on purpose: b has to make the same draws as a, or the integers
        // would differ in the next round.
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(SceneTest, ObjectsCreatedWhileASceneUnloadsAreTornDownToo) {
    TestApp app;
    struct Spawner : Behaviour {
        void OnDestroy() override {
            // A routine owner born during the unload must not outlive it.
            auto& late = GameObject::Create("late").AddComponent<Marker>();
            late.destroyed = destroyed;
            // Forever is static and so holds no pointer to this Spawner, which is being destroyed.
            late.StartRoutine(Forever());
        }
        static Routine Forever() {
            for (;;)
                co_await NextFrame{};
        }
        int* destroyed = nullptr;
    };
    int destroyed = 0;
    SceneManager::Register("A", [&](Scene&) {
        GameObject::Create("s").AddComponent<Spawner>().destroyed = &destroyed;
    });
    SceneManager::Register("B", [](Scene&) {});
    app.LoadScene("A");
    app.LoadScene("B");
    app.Step(3);
    // Only the Marker on "late" counts here, as Spawner does not change the number itself. Exactly
    // 1 means the newcomer was destroyed, and only once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(FindGameObject("late"), nullptr);
    EXPECT_EQ(app.engine().routineCount(), 0u);
}

TEST(SceneTest, AsyncLoadOfAnUnknownSceneFinishesAsFailed) {
    TestApp app;
    GameObject::Create("stay");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    app.Step();
    // A failed load also counts as done, so code waiting on isDone does not hang and must read
    // failed to tell the two outcomes apart.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_NE(FindGameObject("stay"), nullptr);
    EXPECT_EQ(app.log().CountLevel(LogLevel::Error), 1);

    // The failed one is gone: the next load goes through on its own frame.
    SceneManager::Register("Next", [](Scene&) { GameObject::Create("next-root"); });
    auto next = SceneManager::LoadSceneAsync("Next");
    app.Step();
    EXPECT_TRUE(next->isDone);
    EXPECT_FALSE(next->failed);
    EXPECT_FLOAT_EQ(next->progress, 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    // Still 1: the earlier failure is not reported again and the good load adds no error.
    EXPECT_EQ(app.log().CountLevel(LogLevel::Error), 1);
}

TEST(SceneTest, RootWalksIterateAStableListAndMayNest) {
    TestApp app;
    GameObject::Create("a");
    GameObject::Create("b");
    // Keeps only the names this test makes, so any other root does not affect the lists.
    auto ours = [](const std::string& n) { return n == "a" || n == "b" || n == "added"; };
    std::vector<std::string> outer, inner;
    ForEachLoadedRoot([&](GameObject& root) {
        if (ours(root.name())) outer.push_back(root.name());
        if (root.name() == "a") {
            // A root made during a walk waits for the next walk; a walk inside this visit is
            // such a next walk, and must not disturb the list the outer one goes through.
            GameObject::Create("added");
            ForEachLoadedRoot([&](GameObject& r) {
                if (ours(r.name())) inner.push_back(r.name());
                return true;
            });
        }
        return true;
    });
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"a", "b", "added"}));
    std::vector<std::string> again;
    ForEachLoadedRoot([&](GameObject& r) {
        if (ours(r.name())) again.push_back(r.name());
        // Returning false ends the walk after the current root. "b" is noted before that, while
        // "added", which comes later, is not visited.
        return r.name() != "b";  // stops at b
    });
    EXPECT_EQ(again, (std::vector<std::string>{"a", "b"}));
}
