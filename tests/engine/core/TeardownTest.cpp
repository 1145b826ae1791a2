/*
 * Destroys objects, single components and whole scenes while their hooks try to revive them, and
 * checks that nothing keeps running. The hooks report into counters or flags that live in the test
 * body, so the results can be read after the components are gone. The tests follow one pattern:
 * build, tear down, step until the free has happened, then step further to catch anything left in
 * a frame list or a routine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"

using namespace tw;

// Hooks that run while their object is torn down may try to bring it (or something under it)
// back to life. None of that may outlive the free: nothing wakes, updates or resumes afterwards.
namespace {

// Owned by the test and only pointed to by the components. The first row is filled by Meddler, the
// late ones by Late.
struct Counts {
    int awake = 0, enable = 0, update = 0, ticks = 0;
    int lateAwake = 0, lateUpdate = 0, lateTicks = 0;
};

// Has no end of its own, so it runs until the engine drops it. It holds the counter's address
// rather than a component, and it counts before its first wait, so a single resume already shows.
Routine Tick(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

// Born under a dying object: counts whatever of it still runs.
struct Late : Behaviour {
    explicit Late(Counts* c) : counts(c) {}
    Counts* counts;
    void Awake() override { ++counts->lateAwake; }
    void OnEnable() override { StartRoutine(Tick(&counts->lateTicks)); }
    void Update() override { ++counts->lateUpdate; }
};

enum class Mischief { RoutineInOnDisable, ReactivateInOnDestroy, ChildInOnDestroy };

struct Meddler : Behaviour {
    Meddler(Counts* c, Mischief m) : counts(c), mischief(m) {}
    Counts* counts;
    Mischief mischief;

    // Unlike Tick, this is a member coroutine that reads counts through its component, so resuming
    // it after the free would touch freed memory.
    Routine Loop() {
        for (;;) {
            ++counts->ticks;
            co_await NextFrame{};
        }
    }
    void Awake() override { ++counts->awake; }
    void OnEnable() override { ++counts->enable; }
    void Update() override { ++counts->update; }
    void OnDisable() override {
        if (mischief == Mischief::RoutineInOnDisable) StartRoutine(Loop());
    }
    void OnDestroy() override {
        if (mischief == Mischief::ReactivateInOnDestroy) gameObject().SetActive(true);
        if (mischief == Mischief::ChildInOnDestroy) {
            // Three ways to grow something under the dying object: a new child, a component on the
            // object itself, and an instance of a registered resource. Each would bring in a Late,
            // whose counters must all stay at 0.
            gameObject().CreateChild("late").AddComponent<Late>(counts);
            gameObject().AddComponent<Late>(counts);
            // The init-capture copies the pointer. Naming counts directly would capture this, and
            // the registered function would then depend on the component being destroyed.
            Resources::Register(
                "late", [shared = counts](GameObject& root) { root.AddComponent<Late>(shared); });
            Instantiate(*Resources::Load("late"), &transform());
        }
    }
};

enum class Teardown { DestroyParent, UnloadScene };

struct Case {
    const char* name;
    Mischief mischief;
    Teardown teardown;
};

}  // namespace

// Crosses the three kinds of mischief with both ways of teardown. Each case gets its own app and
// counters, so nothing carries over from one case to the next.
TEST(TeardownTest, HooksCannotRaiseWhatIsBeingDestroyed) {
    const Case cases[] = {
        {"routine in OnDisable, parent destroyed", Mischief::RoutineInOnDisable,
         Teardown::DestroyParent},
        {"re-activate in OnDestroy, parent destroyed", Mischief::ReactivateInOnDestroy,
         Teardown::DestroyParent},
        {"child in OnDestroy, parent destroyed", Mischief::ChildInOnDestroy,
         Teardown::DestroyParent},
        {"routine in OnDisable, scene unloaded", Mischief::RoutineInOnDisable,
         Teardown::UnloadScene},
        {"re-activate in OnDestroy, scene unloaded", Mischief::ReactivateInOnDestroy,
         Teardown::UnloadScene},
        {"child in OnDestroy, scene unloaded", Mischief::ChildInOnDestroy, Teardown::UnloadScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        Counts counts;
        // Refs are used because they read as false once their object is freed, where a plain
        // pointer would dangle.
        Ref<GameObject> parent, holder;
        auto build = [&] {
            GameObject& p = GameObject::Create("parent");
            GameObject& h = p.CreateChild("holder");
            h.AddComponent<Meddler>(&counts, c.mischief);
            parent = Ref<GameObject>(p);
            holder = Ref<GameObject>(h);
        };
        SceneManager::Register("Doomed", [&](Scene&) { build(); });
        SceneManager::Register("Next", [](Scene&) {});
        app.LoadScene("Doomed");
        ASSERT_TRUE(holder);
        // A sleeping object that a hook wakes up again is the worst case: its Awake runs anew.
        if (c.mischief == Mischief::ReactivateInOnDestroy) holder->SetActive(false);
        app.Step(2);

        if (c.teardown == Teardown::DestroyParent) {
            // Destroy is carried out in the course of a frame, hence the step. The scene change in
            // the other branch must have freed the objects by the time LoadScene returns.
            Destroy(*parent);
            app.Step();
        } else {
            app.LoadScene("Next");
        }
        EXPECT_FALSE(parent);
        EXPECT_FALSE(holder);
        // The number of updates before the teardown differs by case, since a holder switched off
        // gets none while asleep. Only growth after this point counts as a failure.
        const int updatesBefore = counts.update;
        app.Step(3);  // frame lists and routines must not reach the freed components

        // The one awake and one enable come from building the scene. A revived holder would be
        // enabled again and read 2.
        EXPECT_EQ(counts.awake, 1);
        EXPECT_EQ(counts.enable, 1);
        EXPECT_EQ(counts.update, updatesBefore);
        EXPECT_EQ(counts.ticks, 0);
        EXPECT_EQ(counts.lateAwake, 0);
        EXPECT_EQ(counts.lateUpdate, 0);
        EXPECT_EQ(counts.lateTicks, 0);
        EXPECT_EQ(app.engine().routineCount(), 0u);
        EXPECT_EQ(FindGameObject("late"), nullptr);
    }
}

TEST(TeardownTest, ComponentDestroyedAloneCannotRestartItself) {
    TestApp app;
    Counts counts;
    GameObject& g = GameObject::Create("g");
    // Only the component is destroyed here while its object lives on, so the refusal to start a
    // routine has to come from the component's own state.
    Ref<Meddler> rm(g.AddComponent<Meddler>(&counts, Mischief::RoutineInOnDisable));
    Destroy(*rm);
    app.Step();
    EXPECT_FALSE(rm);
    app.Step(3);
    EXPECT_EQ(counts.ticks, 0);
    EXPECT_EQ(app.engine().routineCount(), 0u);
}

TEST(TeardownTest, ObjectsBeingDestroyedReadAsDestroyPendingInTheirHooks) {
    TestApp app;
    struct Watcher : Behaviour {
        bool* sawPending = nullptr;
        void OnDestroy() override {
            *sawPending = IsDestroyPending() && gameObject().IsDestroyPending();
        }
    };
    bool sawPending = false;
    GameObject& p = GameObject::Create("p");
    // The watcher sits on the child while Destroy is called on the parent, so the pending mark has
    // to reach down the hierarchy before the hooks run.
    p.CreateChild("c").AddComponent<Watcher>().sawPending = &sawPending;
    Destroy(p);
    app.Step();
    EXPECT_TRUE(sawPending);
}

TEST(TeardownTest, NothingIsAdoptedIntoOrOutOfAnObjectBeingDestroyed) {
    TestApp app;
    Counts counts;
    struct Adopter : Behaviour {
        Ref<GameObject> outsider, child;
        void OnDestroy() override {
            // Both moves are refused: the outsider stays where it is, the child goes with its
            // parent.
            outsider->transform().SetParent(&transform());
            child->transform().SetParent(nullptr);
        }
    };
    GameObject& dying = GameObject::Create("dying");
    GameObject& child = dying.CreateChild("child");
    GameObject& outsider = GameObject::Create("outsider");
    // Late serves as a sign of life here: its update count shows whether the outsider is still
    // being run.
    outsider.AddComponent<Late>(&counts);
    auto& a = dying.AddComponent<Adopter>();
    a.outsider = Ref<GameObject>(outsider);
    a.child = Ref<GameObject>(child);
    // Separate from the refs inside Adopter, which go away together with the dying object.
    Ref<GameObject> rOutsider(outsider), rChild(child);
    app.Step();
    const int updates = counts.lateUpdate;
    Destroy(dying);
    app.Step();
    EXPECT_FALSE(rChild);
    ASSERT_TRUE(rOutsider);
    EXPECT_EQ(rOutsider->parent(), nullptr);
    app.Step(2);
    // One step during the destruction and two after it: the outsider must not miss a frame. A
    // count of 1 before would have to be 4 now.
    EXPECT_EQ(counts.lateUpdate, updates + 3);
}
