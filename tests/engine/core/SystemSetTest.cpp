/*
 * Installs small logging systems in a test engine and checks how they are looked up, replaced,
 * refused and destroyed. They write to a log that belongs to the fixture and is reached through a
 * global pointer, so they may log only between SetUp and TearDown. Stepping the app runs
 * BeginFrame, and the order of the entries then shows the order of the systems.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {
// What the systems below saw, in order.
std::vector<std::string>* g_seen = nullptr;

// The letter is a template argument so that each alias is a type of its own, which is what lookups
// go by; id tells two instances of one type apart, as in b1 and b2.
template <char Name>
struct Named : EngineSystem {
    explicit Named(int id = 0) : id(id) {}
    int id;
    void BeginFrame() override { g_seen->push_back(std::string(1, Name) + std::to_string(id)); }
};
using SystemA = Named<'a'>;
using SystemB = Named<'b'>;
using SystemC = Named<'c'>;
using SystemNeverAdded = Named<'n'>;

// Looks up the system installed before it while it is being destroyed.
struct LooksBackOnDestroy : EngineSystem {
    ~LooksBackOnDestroy() override {
        g_seen->push_back(Engine::Get().GetSystem<SystemA>() ? "a still there" : "a gone");
    }
};

class SystemSetTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = &seen_; }
    void TearDown() override { g_seen = nullptr; }
    std::vector<std::string> seen_;
};
}  // namespace

TEST_F(SystemSetTest, EachSystemIsFoundByItsTypeAndRunsInInstallationOrder) {
    TestApp app;
    Engine& e = app.engine();
    e.AddSystem(std::make_unique<SystemA>(1));
    e.AddSystem(std::make_unique<SystemB>(1));
    e.AddSystem(std::make_unique<SystemC>(1));
    ASSERT_NE(e.GetSystem<SystemA>(), nullptr);
    EXPECT_EQ(e.GetSystem<SystemB>()->id, 1);
    EXPECT_EQ(e.GetSystem<SystemNeverAdded>(), nullptr);

    // Replacing one: the new one is found, and runs after those installed before it.
    EXPECT_TRUE(e.RemoveSystem<SystemB>());
    EXPECT_EQ(e.GetSystem<SystemB>(), nullptr);
    EXPECT_FALSE(e.RemoveSystem<SystemB>());
    e.AddSystem(std::make_unique<SystemB>(2));
    EXPECT_EQ(e.GetSystem<SystemB>()->id, 2);
    // The new SystemB was added after SystemC, so it runs behind it, and the removed b1 must leave
    // no entry.
    app.Step();
    EXPECT_EQ(seen_, (std::vector<std::string>{"a1", "c1", "b2"}));
}

TEST_F(SystemSetTest, ASecondSystemOfOneTypeIsRefusedAndTheFirstStays) {
    TestApp app;
    Engine& e = app.engine();
    e.AddSystem(std::make_unique<SystemA>(1));
    EXPECT_THROW(e.AddSystem(std::make_unique<SystemA>(2)), std::logic_error);
    EXPECT_EQ(e.GetSystem<SystemA>()->id, 1);
    app.Step();
    EXPECT_EQ(seen_, (std::vector<std::string>{"a1"}));
}

TEST_F(SystemSetTest, ASystemGoingWithTheEngineNeverFindsOneAlreadyDestroyed) {
    {
        TestApp app;
        app.engine().AddSystem(std::make_unique<SystemA>());
        // Installed after SystemA, yet its destructor must get null for it. The log is read once
        // the scope has closed, because only the engine's end writes the entry.
        app.engine().AddSystem(std::make_unique<LooksBackOnDestroy>());
    }
    EXPECT_EQ(seen_, (std::vector<std::string>{"a gone"}));
}
