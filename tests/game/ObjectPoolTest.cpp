/*
 * Tests a pool shared by the whole run, where Set parks an object under a type or string key and
 * Get takes one out, or returns null when there is none to give. A type key hands back the oldest
 * object first, a string key the newest. Each test builds its own app before making objects, and
 * the last one checks the pool against a plain deque that mirrors it through hundreds of takes and
 * parks.
 */
#include "game/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestApp.h"

namespace {

// The pools live for the whole run: each test starts them empty and uses keys of its own.
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectPool::Clear(); }
    void TearDown() override { ObjectPool::Clear(); }
};

class PooledA : public tw::Behaviour {};
class PooledB : public tw::Behaviour {};
class PooledC : public tw::Behaviour {};
class PooledD : public tw::Behaviour {};
class NeverParked : public tw::Behaviour {};  // no test ever parks one

TEST_F(ObjectPoolTest, UnusedOrEmptiedKeysGiveNoneAndMakeNoPool) {
    tw::TestApp app;
    EXPECT_EQ(ObjectPool::Get<NeverParked>(typeid(NeverParked)), nullptr);
    EXPECT_EQ(ObjectPool::Get<tw::GameObject>("POOL_TEST_NEVER_USED"), nullptr);
    // Asked after the two empty-handed Gets above, so these also show that looking up an unknown
    // key leaves no pool behind.
    EXPECT_FALSE(ObjectPool::HasPool(typeid(NeverParked)));
    EXPECT_FALSE(ObjectPool::HasPool("POOL_TEST_NEVER_USED"));

    auto& a = tw::GameObject::Create("a").AddComponent<PooledA>();
    ObjectPool::Set(typeid(PooledA), a);
    EXPECT_EQ(ObjectPool::Get<PooledA>(typeid(PooledA)), &a);
    EXPECT_EQ(ObjectPool::Get<PooledA>(typeid(PooledA)), nullptr);
    EXPECT_EQ(ObjectPool::Count(typeid(PooledA)), 0u);
}

TEST_F(ObjectPoolTest, TypeKeysAreFirstInFirstOutStringKeysLastInFirstOut) {
    tw::TestApp app;
    auto& a = tw::GameObject::Create("a").AddComponent<PooledB>();
    auto& b = tw::GameObject::Create("b").AddComponent<PooledB>();
    ObjectPool::Set(typeid(PooledB), a);
    ObjectPool::Set(typeid(PooledB), b);
    EXPECT_EQ(ObjectPool::Get<PooledB>(typeid(PooledB)), &a);
    EXPECT_EQ(ObjectPool::Get<PooledB>(typeid(PooledB)), &b);

    tw::GameObject& ga = tw::GameObject::Create("ga");
    tw::GameObject& gb = tw::GameObject::Create("gb");
    ObjectPool::Set("HERO_UI_OBJECTPOOL_TEST_1", ga);
    ObjectPool::Set("HERO_UI_OBJECTPOOL_TEST_1", gb);
    EXPECT_EQ(ObjectPool::Get<tw::GameObject>("HERO_UI_OBJECTPOOL_TEST_1"), &gb);
    EXPECT_EQ(ObjectPool::Get<tw::GameObject>("HERO_UI_OBJECTPOOL_TEST_1"), &ga);
    // Neither is touched: activation is the caller's business.
    EXPECT_TRUE(ga.activeSelf());
}

TEST_F(ObjectPoolTest, ObjectDestroyedWhileParkedComesBackAsNone) {
    tw::TestApp app;
    tw::GameObject& gone = tw::GameObject::Create("gone");
    tw::GameObject& kept = tw::GameObject::Create("kept");
    ObjectPool::Set("POOL_TEST_DESTROYED", kept);
    ObjectPool::Set("POOL_TEST_DESTROYED", gone);
    // The destroyed object was parked last, so it is the next one due. Its turn yields null
    // instead of skipping ahead to the live one beneath, so a null from a string key does not
    // prove that the key is empty.
    tw::Destroy(gone);
    app.Step();
    EXPECT_EQ(ObjectPool::Get<tw::GameObject>("POOL_TEST_DESTROYED"), nullptr);
    EXPECT_EQ(ObjectPool::Get<tw::GameObject>("POOL_TEST_DESTROYED"), &kept);
}

TEST_F(ObjectPoolTest, AskingForAnotherTypeThanParkedIsAnError) {
    tw::TestApp app;
    auto& c = tw::GameObject::Create("c").AddComponent<PooledC>();
    // Set accepts a PooledC under PooledD's key; the mismatch only surfaces when Get is asked for
    // a PooledD.
    ObjectPool::Set(typeid(PooledD), c);
    EXPECT_THROW(ObjectPool::Get<PooledD>(typeid(PooledD)), std::logic_error);
}

TEST_F(ObjectPoolTest, ClearForgetsEveryKeyAsAtTheStartOfTheRun) {
    tw::TestApp app;
    auto& a = tw::GameObject::Create("a").AddComponent<PooledA>();
    ObjectPool::Set(typeid(PooledA), a);
    // The object goes in under both kinds of key, so Clear is checked against each.
    ObjectPool::Set("POOL_TEST_CLEARED", a.gameObject());
    ObjectPool::Clear();
    EXPECT_FALSE(ObjectPool::HasPool(typeid(PooledA)));
    EXPECT_FALSE(ObjectPool::HasPool("POOL_TEST_CLEARED"));
    EXPECT_EQ(ObjectPool::Get<PooledA>(typeid(PooledA)), nullptr);
}

// Sounds and effects cycle through a type key all match long, a few parked, a few taken, the
// count going up and down: the oldest always comes back first, however long it runs.
TEST_F(ObjectPoolTest, TypeKeysStayFirstInFirstOutAsObjectsCycle) {
    tw::TestApp app;
    class Cycled : public tw::Behaviour {};
    std::deque<std::string> parked;  // the order the pool should keep
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("o" + std::to_string(i));
    for (const std::string& n : names)
        tw::GameObject::Create(n).AddComponent<Cycled>();
    // Parks in the pool and the mirror together. The object is looked up by name, so names must
    // stay unique.
    auto park = [&](const std::string& n) {
        ObjectPool::Set(typeid(Cycled), *tw::FindGameObject(n)->GetComponent<Cycled>());
        parked.push_back(n);
    };
    for (int i = 0; i < 5; ++i)
        park(names[static_cast<size_t>(i)]);
    // Index of the next free object: o0 to o4 are parked, o5 to o11 wait. Taken names are appended
    // to the list and this index only moves forward, so no object is parked twice at once.
    size_t next = 5;
    // Takes and parks in changing proportions: sometimes the pool fills up, sometimes it empties.
    for (int round = 0; round < 200; ++round) {
        // Round 0 takes 4 of the 5 parked and gives back 3, leaving 4; round 1 takes one and gives
        // one.
        const int take = round % 7 == 0 ? 4 : 1;
        for (int k = 0; k < take && !parked.empty(); ++k) {
            Cycled* got = ObjectPool::Get<Cycled>(typeid(Cycled));
            ASSERT_NE(got, nullptr) << round;
            ASSERT_EQ(got->gameObject().name(), parked.front()) << round;
            parked.pop_front();
            names.push_back(got->gameObject().name());  // free to park again
        }
        const int give = round % 5 == 0 ? 3 : 1;
        for (int k = 0; k < give && next < names.size(); ++k)
            park(names[next++]);
        ASSERT_EQ(ObjectPool::Count(typeid(Cycled)), parked.size()) << round;
    }
    // Drains whatever the last round left, still in order, before the empty pool is asked once
    // more.
    while (!parked.empty()) {
        Cycled* got = ObjectPool::Get<Cycled>(typeid(Cycled));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->gameObject().name(), parked.front());
        parked.pop_front();
    }
    EXPECT_EQ(ObjectPool::Get<Cycled>(typeid(Cycled)), nullptr);
}

}  // namespace
