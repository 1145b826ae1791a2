// The arena's obstacles: the roll within a group, the group by game level, the graph rescan, and
// what a hazard does to the fighters that touch it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/GridGraph.h"
#include "game/combat/AutoRotate.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/ObstaclesManager.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using tw::GameObject;

TEST(Obstacles, ARollPicksTheFirstObstacleWhoseRunningSumExceedsIt) {
    ObstaclesManager::Obstacles group;
    group.obs = {{{}, 30}, {{}, 20}};
    struct Case {
        int roll, picked;
    };
    for (const Case c :
         {Case{0, 0}, Case{29, 0}, Case{30, 1}, Case{49, 1}, Case{50, -1}, Case{99, -1}})
        EXPECT_EQ(ObstaclesManager::PickObstacle(group, c.roll), c.picked) << c.roll;
    EXPECT_EQ(ObstaclesManager::PickObstacle({}, 0), -1);
}

// The names of the obstacles switched on in the arena.
std::set<std::string> ActiveObstacles() {
    std::set<std::string> on;
    GameObject* root = tw::FindGameObject("Obstacles");
    if (!root) return on;
    for (const auto& child : root->children())
        if (child->activeSelf()) on.insert(child->name());
    return on;
}

TEST(Obstacles, TheLevelChoosesTheGroupAndAtMostOneObstacleIsOn) {
    const std::set<std::string> group0{"Saw", "FloorSpikes"};
    const std::set<std::string> group1{"Swing", "TwinSaw", "CeilingSpikes"};
    const std::set<std::string> group2{"GreatSwing"};
    struct Case {
        int level;
        const std::set<std::string>* group;
    };
    for (const Case c : {Case{1, &group0}, Case{14, &group0}, Case{15, &group1}, Case{29, &group1},
                         Case{30, &group2}}) {
        std::set<std::string> seen;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::to_string(c.level) + " seed " + std::to_string(seed));
            tw::TestApp app(tw::TestAppOptions{.seed = seed});
            matchtest::StartGameData(app);
            matchtest::OpenMatch(app, c.level);
            const std::set<std::string> on = ActiveObstacles();
            EXPECT_LE(on.size(), 1u);
            for (const std::string& name : on) {
                EXPECT_TRUE(c.group->count(name)) << name;
                seen.insert(name);
            }
            auto* obstacles = tw::FindObjectOfType<ObstaclesManager>();
            ASSERT_NE(obstacles, nullptr);
            EXPECT_EQ(obstacles->ok, !on.empty());
        }
        if (c.level == 30) {
            EXPECT_EQ(seen, group2) << "the last group's obstacle is always on";
        }
    }
}

TEST(Obstacles, ALevelBeyondTheLastGroupHasNoObstacleAndNoRescan) {
    struct Case {
        int level;
        bool rescanned;  // by the obstacles, as the scene wakes, before the graph's first frame
    };
    for (const Case c : {Case{45, false}, Case{60, false}, Case{3, true}, Case{30, true}}) {
        SCOPED_TRACE(c.level);
        tw::TestApp app;
        DataGameManager& data = matchtest::StartGameData(app);
        data.UserData().CurrentGameLevel = c.level;
        data.RuntimeData().runtimeEnemysLevel = data.GetEnemysWithLevel(1);
        app.LoadScene(std::string(kMainGameplaySceneName));
        auto* graph = tw::FindObjectOfType<tw::GridGraph>();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->scanned(), c.rescanned);
        if (!c.rescanned) {
            EXPECT_TRUE(ActiveObstacles().empty());
        }
    }
}

TEST(Obstacles, TheSawSpinsByItsSettingEveryCycle) {
    tw::TestApp app;
    GameObject& saw = GameObject::Create("Saw");
    auto& spin = saw.AddComponent<AutoRotate>();
    spin.add = 90;
    spin.time = 1;
    app.Step();
    app.RunFor(0.5);
    EXPECT_NEAR(saw.transform().localRotation(), 45, 2);
    app.RunFor(0.45);
    EXPECT_NEAR(saw.transform().localRotation(), 87, 3);
}

}  // namespace

namespace {

// The arena's saw switched on and moved onto `where` (the body follows its transform).
GameObject& SawAt(tw::Vec2 where) {
    GameObject* hazards = tw::FindGameObject("Obstacles");
    EXPECT_NE(hazards, nullptr);
    GameObject* saw = nullptr;
    for (const auto& child : hazards->children()) {
        child->SetActive(child->name() == "Saw");
        if (child->name() == "Saw") saw = child.get();
    }
    saw->transform().SetPosition(where);
    return *saw;
}

int Health(const tw::Ref<GameObject>& fighter) {
    auto* c = fighter ? fighter->GetComponent<CharacterManager>() : nullptr;
    return c ? c->health : -1;
}

TEST(Obstacles, AHazardCostsThePlayerThirtyFiveAndNeverHurtsAnEnemy) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    GameplayManager& match = matchtest::OpenMatch(app, 1);
    app.Step(2);  // the fighters' own first frames load their health
    const int playerBefore = Health(match.Player);
    const int enemyBefore = Health(match.Enemy_1);
    ASSERT_GT(playerBefore, 35);
    ASSERT_GT(enemyBefore, 0);

    // The enemy walks into the saw first: smoke, no damage.
    SawAt(match.Enemy_1->transform().position());
    app.RunFor(0.6);
    EXPECT_EQ(Health(match.Enemy_1), enemyBefore);

    // Then the saw comes to the player: one hit of 35 in the collision window.
    SawAt(match.Player->transform().position());
    app.RunFor(0.6);
    EXPECT_EQ(Health(match.Player), playerBefore - 35);
    EXPECT_EQ(Health(match.Enemy_1), enemyBefore);
}

}  // namespace
