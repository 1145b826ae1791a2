// Fighters in the real match: the controller hears of a knock-out exactly once, and the
// player's ragdoll follows the match's joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/KeyboardSteering.h"
#include "game/combat/RagdollMan.h"
#include "game/core/GameManager.h"
#include "tests/game/MatchTestUtil.h"

using namespace tw;

// In a level of three enemies a second fatal blow, or a hit after the knock-out, must not count
// the enemy twice: the controller would skip the next enemy.
TEST(FighterInMatch, AKnockOutIsReportedToTheMatchOnce) {
    TestApp app;
    matchtest::EndPopups popups;
    matchtest::StartGameData(app);
    GameplayManager& match = matchtest::OpenMatch(app, 9);
    ASSERT_EQ(match.CurrentEnemyCount, 3);
    const Ref<GameObject> first = match.Enemy_1;
    ASSERT_TRUE(first);
    CharacterManager& enemy = *first->GetComponent<CharacterManager>();
    enemy.health = 20;
    enemy.AddDamage(35);
    EXPECT_EQ(enemy.health, 0);
    enemy.AddDamage(35);
    EXPECT_TRUE(enemy.DetectCollision(false, {1, 0}, nullptr, 35));
    EXPECT_EQ(enemy.health, 0);
    ASSERT_TRUE(app.RunUntil([&] { return !first; }, 2000));
    app.RunFor(0.5);
    EXPECT_EQ(match.CurrentEnemyCount, 2);
    EXPECT_FALSE(GameplayManager::PreparedEnds);
    Time::SetTimeScale(1);
}

// A slight push of the stick drags the root at the full speed; letting go leaves it where it is
// while the limbs get their weight back; a collision window and the announced end ignore the
// stick, and after the end the root is held still.
TEST(FighterInMatch, TheStickDragsThePlayerAtOneSpeed) {
    TestApp app;
    matchtest::EndPopups popups;
    matchtest::StartGameData(app);
    GameplayManager& match = matchtest::OpenMatch(app, 1);
    ASSERT_TRUE(match.Player && match.Joystick);
    GameObject& player = *match.Player.Get();
    Rigidbody2D& root = *player.GetComponent<Rigidbody2D>();
    const float speed = player.GetComponent<RagdollMan>()->force;
    const Rigidbody2D& shin = *player.transform()
                                   .Find("Torso/UpperLegL/LowerLegL")
                                   ->gameObject()
                                   .GetComponent<Rigidbody2D>();
    app.RunFor(0.5);
    // Towards the middle of the arena, away from its walls.
    const float dir = root.position().x > 0 ? -1.f : 1.f;

    Vec2 from = root.position();
    KeyboardSteering::Feed(*match.Joystick, {0.1f * dir, 0});
    app.RunFor(0.4);
    // The limbs hanging on the root hold it back a little as it sets off.
    EXPECT_NEAR((root.position().x - from.x) * dir, speed * 0.4f, speed * 0.4f * 0.1f);
    EXPECT_NEAR(root.position().y, from.y, 0.1f);
    EXPECT_EQ(shin.gravityScale(), 0) << "the limbs trail weightless while steering";

    KeyboardSteering::Feed(*match.Joystick, {});
    from = root.position();
    app.RunFor(0.4);
    // Only the limbs settling under their weight nudge it (the stick alone would go 6 units).
    EXPECT_LT((root.position() - from).Length(), 0.5f);
    EXPECT_EQ(shin.gravityScale(), 1);

    CharacterManager& fighter = *player.GetComponent<CharacterManager>();
    ASSERT_TRUE(fighter.DetectCollision(true, {}, nullptr, 0));  // a window without a push
    KeyboardSteering::Feed(*match.Joystick, {dir, 0});
    from = root.position();
    app.RunFor(0.4);
    EXPECT_LT(std::fabs(root.position().x - from.x), 0.5f) << "ignored during the window";

    ASSERT_TRUE(app.RunUntil([&] { return !fighter.HasCollision(); }, 1000));
    GameplayManager::PreparedEnds = true;
    from = root.position();
    app.RunFor(0.4);
    EXPECT_LT(std::fabs(root.position().x - from.x), 0.5f) << "no steering once the end is near";

    GameplayManager::EndGame = true;
    root.SetVelocity({20, 0});
    from = root.position();
    app.RunFor(0.2);
    EXPECT_LT((root.position() - from).Length(), 0.5f) << "held still after the end";
    GameplayManager::PreparedEnds = GameplayManager::EndGame = false;
}
