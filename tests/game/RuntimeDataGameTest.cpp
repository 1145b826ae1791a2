/*
 * Checks the run's state object by calling it directly: its starting values, a start check that
 * answers true once, a level comparison that answers 0, 1 or -1 against the level stored by the
 * call before, and a random pick below a given count. Each test makes its own object, so no state
 * passes between them.
 */
#include "game/data/RuntimeDataGame.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/testing/TestApp.h"

namespace {

TEST(RuntimeDataGame, StartsFromItsInitialValues) {
    RuntimeDataGame r;
    EXPECT_FALSE(r.IsTryGame);
    EXPECT_TRUE(r.startGame);
    EXPECT_EQ(r.tryHeroID, 0);
    EXPECT_EQ(r.tryEnemyID, 0);
    EXPECT_TRUE(r.runtimeEnemysLevel.empty());
    EXPECT_EQ(r.currentGameLevel, -1);
}

TEST(RuntimeDataGame, CheckStartGameIsTrueOncePerRun) {
    RuntimeDataGame r;
    EXPECT_TRUE(r.CheckStartGame());
    EXPECT_FALSE(r.CheckStartGame());
    EXPECT_FALSE(r.CheckStartGame());
    EXPECT_TRUE(RuntimeDataGame{}.CheckStartGame());  // a new run starts over
}

TEST(RuntimeDataGame, CheckGameLevelFollowsTheSavedLevel) {
    struct Step {
        int saved;
        int expected;
        int after;
    };
    const Step steps[] = {
        {4, 0, 4},              // first call: whatever the level
        {4, 0, 4},              // unchanged
        {5, 1, 5},              // advanced
        {5, 0, 5},              // once only
        {4, -1, 4},             // went back
        {4, 0, 4},  {7, 1, 7},  // a jump counts as advancing
    };
    // One object takes all the steps because each answer depends on the level the last call
    // stored: 5 after 4 gives 1, and 5 again gives 0.
    RuntimeDataGame r;
    for (const auto& s : steps) {
        EXPECT_EQ(r.CheckGameLevel(s.saved), s.expected) << "saved " << s.saved;
        EXPECT_EQ(r.currentGameLevel, s.after);
    }
    RuntimeDataGame fresh;
    EXPECT_EQ(fresh.CheckGameLevel(30), 0);
}

TEST(RuntimeDataGame, RandomEnemyStaysInsideTheEnemyList) {
    tw::TestApp app;  // seeds the shared random source
    RuntimeDataGame r;
    // The set drops repeats, so comparing it whole shows both that 0, 1 and 2 all turned up and
    // that nothing else did.
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        r.RandomEnemy(3);
        seen.insert(r.tryEnemyID);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

}  // namespace
