/*
 * Checks when behaviours receive their hooks and how activation, hierarchy and transforms affect
 * them. Recorder adds a tagged entry to a list for each hook, and the tests compare that list
 * after creating, toggling or stepping. The fixture owns both the list and the app and connects
 * them through g_calls for the length of a test. The last tests turn to lookups in the hierarchy
 * and to world poses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
// Null outside a running test, which makes Recorder silent.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it receives as "<tag>.<hook>".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;
    int setting = 0;
    // Copy of setting taken in Awake; -1 means Awake has not run. It shows whether a value was
    // assigned before or after waking.
    int settingSeenInAwake = -1;
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(tag + "." + hook);
    }
    void Awake() override {
        settingSeenInAwake = setting;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Runs before the fixture's members are destroyed, so hooks fired by the app's own teardown
    // are not recorded.
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    TestApp app;
};
}  // namespace

// Awake and OnEnable have run by the time AddComponent returns. Start waits for the next frame,
// comes just before the first Update there, and is not repeated in later frames.
TEST_F(LifecycleTest, AddComponentWakesBeforeReturningAndStartsBeforeFirstUpdate) {
    GameObject& g = GameObject::Create("a");
    g.AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    app.Step();
    EXPECT_EQ(calls.back(), "r.Update");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 1);
}

// All Awakes come before the first OnEnable, so an object can rely on its whole tree being awake
// when it is enabled. The inactive child "off" gets neither hook, though its component exists.
TEST_F(LifecycleTest, InstantiateBuildsThenAwakesDepthFirstThenEnables) {
    Resources::Register("Prefabs/Thing", [](GameObject& root) {
        auto& r = root.AddComponent<Recorder>("root");
        // Assigned after AddComponent returns, yet Awake must see it: while a template is being
        // built, waking is held back until the builder is done.
        r.setting = 7;
        GameObject& child = root.CreateChild("child");
        child.AddComponent<Recorder>("child").setting = 9;
        GameObject& off = root.CreateChild("off");
        off.SetActive(false);
        off.AddComponent<Recorder>("off");
        root.CreateChild("second").AddComponent<Recorder>("second");
    });
    const Template* t = Resources::Load("Prefabs/Thing");
    ASSERT_NE(t, nullptr);
    GameObject& g = Instantiate(*t, Vec2{3, 4});
    // The instance is named after the last part of the resource path.
    EXPECT_EQ(g.name(), "Thing");
    EXPECT_EQ(g.transform().position(), (Vec2{3, 4}));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"root.Awake", "child.Awake", "second.Awake",
                                        "root.OnEnable", "child.OnEnable", "second.OnEnable"}));
    // Settings made by the builder are visible in Awake.
    EXPECT_EQ(g.GetComponent<Recorder>()->settingSeenInAwake, 7);
    EXPECT_EQ(
        g.transform().Find("child")->gameObject().GetComponent<Recorder>()->settingSeenInAwake, 9);
    // An unregistered path gives null instead of failing, so callers have to check the result.
    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    GameObject& g = GameObject::Create("a");
    g.SetActive(false);
    auto& r = g.AddComponent<Recorder>();
    app.Step();
    EXPECT_TRUE(calls.empty());
    g.SetActive(true);
    // Activation wakes the component at once, without a frame in between. The second activation
    // below adds only OnEnable, as Awake happens once per component.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g.SetActive(false);
    g.SetActive(true);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    EXPECT_TRUE(r.isActiveAndEnabled());
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = parent.CreateChild("c");
    child.AddComponent<Recorder>("c");
    calls.clear();
    parent.SetActive(false);
    // The child's own flag is untouched; only its effective state changes. That is why activating
    // the parent again is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    app.Step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.Update"), 0);
    parent.SetActive(true);
    app.Step();
    EXPECT_EQ(calls.back(), "c.Update");
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateButKeepsObjectActive) {
    GameObject& g = GameObject::Create("a");
    auto& r = g.AddComponent<Recorder>();
    app.Step();
    calls.clear();
    r.SetEnabled(false);
    app.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
    r.SetEnabled(true);
    app.Step();
    // No second Start: it already ran in the first Step, and enabling again resumes the updates
    // only.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Without this guard each frame would add another Recorder and the expected list would
            // keep growing.
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("a").AddComponent<Spawner>();
    app.Step();
    // Waking is immediate even in the middle of an update, but Start and Update are left for the
    // next frame, so the newcomer does not join the pass that created it.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                               "late.Update"}));
}

TEST_F(LifecycleTest, HierarchyQueriesFindPathsAndComponents) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = a.CreateChild("b");
    b.AddComponent<Recorder>("b");
    GameObject& hidden = root.CreateChild("hidden");
    hidden.AddComponent<Recorder>("hidden");
    hidden.SetActive(false);
    b.SetTag("Player");

    // A path is relative to the transform it is called on and names one child per slash-separated
    // part; a part that does not match gives null.
    EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
    EXPECT_EQ(root.transform().Find("a/x"), nullptr);
    EXPECT_EQ(root.transform().childCount(), 2);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->tag, "b");
    // Inactive objects are skipped unless true is passed, so "hidden" counts only in the next
    // line.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Recorder>()->tag, "b");
    EXPECT_EQ(FindWithTag("Player"), &b);
    // Moving "hidden" from index 1 to 0 shifts "a" from 0 to 1.
    hidden.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0), &hidden.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, WorldPoseFollowsParentAndReparentKeepsWorldPosition) {
    GameObject& parent = GameObject::Create("p");
    parent.transform().SetLocalPosition({10, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2});
    GameObject& child = parent.CreateChild("c");
    child.transform().SetLocalPosition({1, 0});
    // Scale, then rotation, then translation: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2),
    // and moved by the parent (10, 2).
    Vec2 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(child.transform().rotation(), 90, 1e-5);
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 10, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 2, 1e-5);
    EXPECT_EQ(parent.transform().childCount(), 0);
    child.transform().SetPosition({5, 5});
    // To stay at (5, 5) the child needs a new local position: minus the parent gives (-5, 5),
    // turned back (5, 5), divided by the scale (2.5, 2.5). The round trip through the inverse is
    // given a wider tolerance.
    child.transform().SetParent(&parent.transform());
    Vec2 back = child.transform().position();
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}
