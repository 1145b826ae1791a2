/*
 * Loads small scenes holding tiny services built on Singleton and checks which copy becomes the
 * instance, where it lives and when its handlers run. The services count their own calls, so a
 * test can tell a fresh object from a survivor that was woken again. Each test starts its own
 * TestApp, registers the scenes it needs before loading them, and steps a frame where a destroyed
 * copy has to be gone before counting.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"

namespace {

class CountingService : public Singleton<CountingService> {
public:
    int onAwakeCalls = 0;

protected:
    void OnAwake() override { ++onAwakeCalls; }
};

// A service with a creation handler of its own, as the data manager has: the duplicate must not
// do the service's work.
class LoadingService : public Singleton<LoadingService> {
public:
    int loads = 0;
    void Awake() override {
        // The base handler must run first, because it settles which copy is registered. A
        // duplicate then leaves at the check below, before doing any loading.
        Singleton<LoadingService>::Awake();
        if (!IsRegisteredInstance()) return;
        ++loads;
    }
};

// Asks for the service while its own scene is still waking.
class EarlyCaller : public tw::Behaviour {
public:
    // Held as a Ref, which turns false once its object is destroyed, so the test can check it
    // after the scene has settled.
    void Awake() override { seen = tw::Ref<CountingService>(&CountingService::Instance()); }
    tw::Ref<CountingService> seen;
};

// Counts copies across the loaded scenes, the persistent one included, so a leftover duplicate
// shows up as 2.
int CountInLoadedScenes() {
    int n = 0;
    tw::ForEachLoadedRoot([&](tw::GameObject& root) {
        n += static_cast<int>(root.GetComponentsInChildren<CountingService>(true).size());
        return true;
    });
    return n;
}

TEST(Singleton, InstanceWithNoCopyMakesExactlyOnePersistentObject) {
    tw::TestApp app;
    tw::SceneManager::Register("Other", [](tw::Scene&) {});
    EXPECT_EQ(CountingService::InstanceIfExists(), nullptr);

    CountingService& first = CountingService::Instance();
    CountingService& second = CountingService::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(CountInLoadedScenes(), 1);
    EXPECT_EQ(first.onAwakeCalls, 1);
    // Only the ending of the name is fixed, so a prefix may be added freely.
    EXPECT_TRUE(first.gameObject().name().ends_with("CountingService"));
    EXPECT_EQ(first.gameObject().scene(), &tw::SceneManager::PersistentScene());

    // Taken before the scene change, so the later comparison proves that the same object survived
    // and was not quietly rebuilt.
    tw::Ref<CountingService> ref(first);
    app.LoadScene("Other");
    app.Step();
    ASSERT_TRUE(ref);
    EXPECT_EQ(&CountingService::Instance(), ref.Get());
    EXPECT_EQ(CountInLoadedScenes(), 1);
}

TEST(Singleton, ReloadedSceneCopyIsRemovedAndOnAwakeRunsAgain) {
    tw::TestApp app;
    tw::SceneManager::Register("Menu", [](tw::Scene&) {
        tw::GameObject::Create("Service").AddComponent<CountingService>();
    });
    app.LoadScene("Menu");
    tw::Ref<CountingService> first(CountingService::InstanceIfExists());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->onAwakeCalls, 1);
    EXPECT_EQ(first->gameObject().scene(), &tw::SceneManager::PersistentScene());

    app.LoadScene("Menu");  // builds a second copy
    app.Step();             // the copy goes at the end of its frame
    ASSERT_TRUE(first);
    EXPECT_EQ(CountingService::InstanceIfExists(), first.Get());
    // The count is read on the survivor: 1 from its own waking plus 1 set off by the second copy's
    // arrival.
    EXPECT_EQ(first->onAwakeCalls, 2);
    EXPECT_EQ(CountInLoadedScenes(), 1);
    EXPECT_EQ(tw::FindGameObject("Service"), &first->gameObject());
}

TEST(Singleton, OwnCreationHandlerRunsOnlyOnTheRegisteredCopy) {
    tw::TestApp app;
    tw::SceneManager::Register(
        "Start", [](tw::Scene&) { tw::GameObject::Create("Data").AddComponent<LoadingService>(); });
    app.LoadScene("Start");
    // The second load wakes another copy, which stops at the registration check, so loads stays at
    // 1.
    app.LoadScene("Start");
    app.Step();
    ASSERT_NE(LoadingService::InstanceIfExists(), nullptr);
    EXPECT_EQ(LoadingService::InstanceIfExists()->loads, 1);
}

TEST(Singleton, AskedForWhileItsSceneWakesItTakesTheSceneCopy) {
    tw::TestApp app;
    tw::SceneManager::Register("Menu", [](tw::Scene&) {
        // Created before the service, so the instance is asked for before the service has woken.
        tw::GameObject::Create("Caller").AddComponent<EarlyCaller>();
        tw::GameObject::Create("Service").AddComponent<CountingService>();
    });
    app.LoadScene("Menu");
    app.Step();
    auto* caller = tw::FindObjectOfType<EarlyCaller>();
    ASSERT_NE(caller, nullptr);
    ASSERT_TRUE(caller->seen);
    EXPECT_EQ(caller->seen->gameObject().name(), "Service");
    // Found early and then woken by its scene, the service must still run OnAwake just once.
    EXPECT_EQ(caller->seen->onAwakeCalls, 1);
    EXPECT_EQ(caller->seen->gameObject().scene(), &tw::SceneManager::PersistentScene());
    EXPECT_EQ(CountInLoadedScenes(), 1);
}

TEST(Singleton, DestroyedInstanceIsReplacedOnNextRead) {
    tw::TestApp app;
    tw::Ref<CountingService> first(CountingService::Instance());
    tw::Destroy(first->gameObject());
    // Being destroyed already counts as gone.
    EXPECT_EQ(CountingService::InstanceIfExists(), nullptr);
    app.Step();
    EXPECT_FALSE(first);
    CountingService& again = CountingService::Instance();
    // A new object starts its own count at zero, so 1 shows it is a replacement and was woken
    // once.
    EXPECT_EQ(again.onAwakeCalls, 1);
    EXPECT_EQ(CountInLoadedScenes(), 1);
}

}  // namespace
