/*
 * Checks that destruction is deferred: Destroy only marks its target, and the teardown happens
 * while app.Step() runs a frame. The tests hold Ref handles and read them before and after
 * stepping, because a Ref turns empty once its target is gone, while a plain reference would
 * dangle. Probe writes its teardown hooks to a log owned by the test, so the order can be compared
 * as well as the fact. Delays are measured by counting frames of a fixed length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
struct Probe : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Both hooks use log without a null check, so a test must set it before the probe can be
    // disabled or destroyed.
    void OnDisable() override { log->push_back(name + ".OnDisable"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }
};
}  // namespace

TEST(DestroyTest, TakesEffectAtEndOfFrameChildrenFirstAndRefsReadEmpty) {
    TestApp app;
    std::vector<std::string> log;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = parent.CreateChild("c");
    auto& pp = parent.AddComponent<Probe>();
    pp.log = &log;
    pp.name = "p";
    auto& cp = child.AddComponent<Probe>();
    cp.log = &log;
    cp.name = "c";
    Ref<GameObject> rp(parent), rc(child);
    Ref<Probe> rcp(cp);

    Destroy(parent);
    // A marked object still exists until the end of the frame.
    EXPECT_TRUE(rp);
    EXPECT_TRUE(rp->IsDestroyPending());
    EXPECT_TRUE(log.empty());
    app.Step();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rcp);
    // The child gets both of its hooks before the parent gets its first.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                             "p.OnDestroy"}));
}

TEST(DestroyTest, DelayedDestroyCountsScaledTime) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    Ref<GameObject> g(GameObject::Create("g"));
    Destroy(*g, 0.5f);
    Time::SetTimeScale(0.5f);
    app.Step(8);  // 0.4 s of scaled time
    EXPECT_TRUE(g);
    // Eleven frames of 0.05 s scaled time make 0.55 s, past the 0.5 s delay. Counted in unscaled
    // time, the object would have gone after about five frames.
    app.Step(3);
    EXPECT_FALSE(g);
}

TEST(DestroyTest, DestroyingAComponentLeavesTheObject) {
    TestApp app;
    GameObject& g = GameObject::Create("g");
    auto& p = g.AddComponent<Probe>();
    std::vector<std::string> log;
    p.log = &log;
    p.name = "p";
    Ref<Probe> rp(p);
    Destroy(p);
    app.Step();
    EXPECT_FALSE(rp);
    EXPECT_EQ(g.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST(DestroyTest, ReusedSlotNeverRevivesAnOldHandle) {
    TestApp app;
    Ref<GameObject> old(GameObject::Create("old"));
    ObjectId oldId = old.Id();
    Destroy(*old);
    app.Step();
    ASSERT_FALSE(old);
    // Fill freed slots with new objects; the stale handle must stay empty.
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 50; ++i)
        fresh.emplace_back(GameObject::Create("n"));
    bool slotReused = false;
    // The transform has an id of its own and may be what takes the freed slot, so both ids are
    // compared. Without a reuse the checks below would prove nothing.
    for (auto& r : fresh)
        slotReused |= r.Id().slot == oldId.slot || r->transform().GetObjectId().slot == oldId.slot;
    EXPECT_TRUE(slotReused);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST(DestroyTest, OnDestroyMayDestroyAndCreateOthers) {
    TestApp app;
    struct Chain : Behaviour {
        Ref<GameObject> next;
        void OnDestroy() override {
            // Marks b while a is already being torn down; the single Step below must still finish
            // both.
            if (next) Destroy(*next);
            GameObject::Create("born-in-destroy");
        }
    };
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    a.AddComponent<Chain>().next = Ref<GameObject>(b);
    Ref<GameObject> rb(b);
    Destroy(a);
    app.Step();
    EXPECT_FALSE(rb);
    EXPECT_NE(FindGameObject("born-in-destroy"), nullptr);
}

TEST(DestroyTest, DelayedDestroyCountsASceneChangeFrameOnce) {
    TestApp app(TestAppOptions{.frameTime = 0.1});
    SceneManager::Register("A", [](Scene&) {});
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> rk(keeper);
    Destroy(keeper, 0.35f);
    app.LoadScene("A");  // the first of the four frames it waits changes the scene
    // With the load frame this makes 0.3 s, short of 0.35 s. Counting the load frame twice would
    // give 0.4 s and remove the keeper too early.
    app.Step(2);
    EXPECT_TRUE(rk);
    app.Step();
    EXPECT_FALSE(rk);
}
