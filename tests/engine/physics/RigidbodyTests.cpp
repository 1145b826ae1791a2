/*
 * Steps rigid bodies one physics step per frame and compares their motion with values computed by
 * hand. The tests cover gravity, velocity, impulses, MovePosition, and how transforms and bodies
 * keep each other in line when code moves, reparents, deactivates or destroys objects. A step
 * lasts 0.02 seconds, and the expected numbers are built on that. Changes made in code between
 * steps reach the body, and after a step the body's pose shows up in the transform. The last test
 * loads two scenes in turn to check that a physics world does not outlive its scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/PhysicsTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;
using tw::testing::MakeBall;
using tw::testing::MakeBox;
using tw::testing::OneStepPerFrame;

TEST(Rigidbody2D, FallsUnderDefaultGravityAndGravityScaleZeroFloats) {
    TestApp app(OneStepPerFrame());
    GameObject& falling = MakeBall("falling", {0, 10}, 0.25f);
    GameObject& floating = MakeBall("floating", {3, 10}, 0.25f);
    floating.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    app.Step(50);  // one second
    // Semi-implicit Euler over 50 steps: y = 10 - g*dt^2 * n(n+1)/2.
    const float expected = 10 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    // The sum comes to about 4.997, while the exact parabola would give 5.095. The tight tolerance
    // therefore fixes the order of integration: velocity first, then position.
    EXPECT_NEAR(falling.transform().position().y, expected, 1e-3f);
    // 50 steps of 0.02 add up to exactly one second of gravity, so even slight damping by default
    // would fail here.
    EXPECT_NEAR(falling.GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 1e-3f);
    // Compared exactly, since a weightless body at rest should not drift at all.
    EXPECT_EQ(floating.transform().position(), Vec2(3, 10));
}

TEST(Rigidbody2D, SceneGravityCanBeChanged) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    GameObject& ball = MakeBall("ball", {0, 0}, 0.25f);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    app.Step(10);
    // 10 steps * 0.02 * speed 1 = 0.2.
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 0.f, 1e-6f);
}

TEST(Rigidbody2D, MovePositionReachesTargetInOneStepAndKeepsNoVelocity) {
    TestApp app(OneStepPerFrame());
    GameObject& g = MakeBox("mover", {0, 0}, {0.5f, 0.5f});
    auto* rb = g.GetComponent<Rigidbody2D>();
    // Gives the body a velocity of -0.1962 from gravity, so that the checks after the move have
    // something to find preserved.
    app.Step(1);
    rb->MovePosition({1.5f, 0.7f});
    app.Step(1);
    EXPECT_NEAR(rb->position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.7f, 1e-4f);
    EXPECT_NEAR(g.transform().position().x, 1.5f, 1e-4f);
    // The velocity before the move was what gravity gave it in one step; nothing of the move.
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5f);
    // Covering 1.5 within one step takes a speed of 75, none of which may remain. The fall speed
    // is still that of one step, -0.1962, and not the -0.3924 of two, so gravity adds nothing
    // during the step of the move.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    // With no further move it only falls from there.
    app.Step(1);
    EXPECT_NEAR(rb->position().x, 1.5f, 1e-4f);
}

TEST(Rigidbody2D, MovePositionEveryStepHoldsAgainstGravity) {
    TestApp app(OneStepPerFrame());
    GameObject& g = MakeBox("held", {0, 5}, {0.5f, 0.5f});
    auto* rb = g.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 30; ++i) {
        // A move lasts for one step only, so it has to be asked for again before each one.
        rb->MovePosition({0, 5});
        app.Step(1);
    }
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    // Without the moves, 30 steps of gravity would have built up a velocity of -5.886.
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
}

TEST(Rigidbody2D, MovePositionCollidesOnTheWay) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    MakeBox("wall", {1, 0}, {0.2f, 4}, RigidbodyType2D::Static);
    GameObject& g = MakeBox("mover", {0, 0}, {0.4f, 0.4f});
    auto* rb = g.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 5; ++i) {
        // The target lies beyond the wall, whose faces are at 0.9 and 1.1. A body that was simply
        // placed there would end up on the far side.
        rb->MovePosition({1.6f, 0});
        app.Step(1);
    }
    // Stopped by the wall's left face (x = 0.9) minus its half width.
    EXPECT_LT(rb->position().x, 0.72f);
    // The lower bound shows that the box did travel to the wall, where it rests near 0.9 - 0.2 =
    // 0.7, instead of being held back at its start.
    EXPECT_GT(rb->position().x, 0.6f);
}

TEST(Rigidbody2D, MovingTheTransformInCodeTeleportsTheBody) {
    TestApp app(OneStepPerFrame());
    GameObject& g = MakeBall("ball", {0, 0}, 0.25f);
    auto* rb = g.GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    app.Step(1);
    g.transform().SetPosition({5, 5});
    g.transform().SetRotation(90);
    app.Step(1);
    // The step after the teleport still applies the velocity: 5 + 1 * 0.02 = 5.02.
    EXPECT_NEAR(rb->position().x, 5.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    // Velocity is in world axes, so turning the body by 90 degrees does not redirect it.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);  // a teleport keeps the velocity
}

TEST(Rigidbody2D, ParentingIsOrganisationOnly) {
    TestApp app(OneStepPerFrame());
    // A floating root drifting right, with a falling limb and a free weapon below it.
    GameObject& root = MakeBall("root", {0, 10}, 0.25f);
    auto* rootBody = root.GetComponent<Rigidbody2D>();
    rootBody->SetGravityScale(0);
    rootBody->SetVelocity({2, 0});
    // Positions given to the helper are in world space even with a parent, as the checks at the
    // end rely on.
    GameObject& limb = MakeBall("limb", {0, 9}, 0.2f, &root.transform());
    GameObject& deeper = MakeBall("deeper", {3, 8}, 0.2f, &limb.transform());
    deeper.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    app.Step(25);
    // 25 steps are half a second, so at speed 2 the root moves by 1.
    EXPECT_NEAR(root.transform().position().x, 1.0f, 1e-3f);
    // The limb kept its own x (no horizontal motion of its own) and fell.
    EXPECT_NEAR(limb.transform().position().x, 0.f, 1e-3f);
    // The fall is 9.81 * 0.02 * 0.02 * 25 * 26 / 2 = 1.28, which takes the limb from 9 to about
    // 7.72.
    EXPECT_LT(limb.transform().position().y, 8.f);
    EXPECT_NEAR(limb.GetComponent<Rigidbody2D>()->position().x, 0.f, 1e-3f);
    // A body two levels down, weightless and still, stays exactly where it was in the world.
    EXPECT_NEAR(deeper.transform().position().x, 3.f, 1e-3f);
    EXPECT_NEAR(deeper.transform().position().y, 8.f, 1e-3f);
}

TEST(Rigidbody2D, ReparentingKeepsTheWorldPoseAndMovingAParentMovesTheBodiesBelow) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    GameObject& holder = GameObject::Create("holder");
    holder.transform().SetPosition({10, 0});
    GameObject& ball = MakeBall("ball", {1, 1}, 0.25f);
    app.Step(1);
    // The holder has no body of its own. Keeping the world pose makes the ball's local position
    // (1, 1) - (10, 0) = (-9, 1).
    ball.transform().SetParent(&holder.transform());
    app.Step(1);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().x, 1, 1e-4f);
    // Moving the parent in code carries the child's transform, and so its body.
    holder.transform().SetPosition({12, 0});
    app.Step(1);
    // 12 - 9 = 3: the local offset from the reparenting still holds.
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->position().x, 3, 1e-4f);
    EXPECT_NEAR(ball.transform().position().x, 3, 1e-4f);
}

TEST(Rigidbody2D, DeactivatedObjectLeavesTheWorldAndComesBackWhereItsTransformIs) {
    TestApp app(OneStepPerFrame());
    MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    GameObject& box = MakeBox("box", {0, 0.25f}, {0.5f, 0.5f});
    app.Step(30);
    // The ground's top is at y 0 and the box is 0.5 high, so it rests with its centre at 0.25.
    EXPECT_NEAR(box.transform().position().y, 0.25f, 0.02f);
    box.SetActive(false);
    // No step has run since the deactivation, so the shape has to leave the queries at once.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.25f}), nullptr);
    app.Step(10);
    EXPECT_NEAR(box.transform().position().y, 0.25f, 0.02f);  // no gravity while off
    // Moved while it has no presence in the world, so activation must take the pose from the
    // transform and not from where the body was before.
    box.transform().SetPosition({5, 3});
    box.SetActive(true);
    EXPECT_NE(Physics2D::OverlapPoint({5, 3}), nullptr);
    app.Step(1);
    EXPECT_NEAR(box.GetComponent<Rigidbody2D>()->position().x, 5, 1e-4f);
    EXPECT_LT(box.GetComponent<Rigidbody2D>()->position().y, 3);
}

TEST(Rigidbody2D, BodiesAndCollidersComeAndGoMidFrame) {
    TestApp app(OneStepPerFrame());
    MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    GameObject& box = MakeBox("box", {0, 2}, {0.5f, 0.5f});
    app.Step(5);
    // Collider removed: the box falls through the ground.
    Destroy(*box.GetComponent<BoxCollider2D>());
    app.Step(60);
    // By now 65 steps have passed, a fall of about 8.4 in all, far beyond the ground's underside
    // at -1.
    EXPECT_LT(box.transform().position().y, -2);
    // A body added to an object that already has a collider takes that collider.
    GameObject& late = GameObject::Create("late");
    late.transform().SetPosition({3, 2});
    late.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    // Until this line the collider has no body. If it were not taken over, the object would not
    // land on the ground at 0.25.
    auto& lateBody = late.AddComponent<Rigidbody2D>();
    app.Step(60);
    EXPECT_NEAR(late.transform().position().y, 0.25f, 0.02f);
    // Body removed: the collider stays as a static obstacle where it is.
    Destroy(lateBody);
    // Once this step has run the component is gone, so lateBody must not be used below.
    app.Step(1);
    EXPECT_EQ(late.GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint(late.transform().position()), nullptr);
    Destroy(late);
    app.Step(1);
    // The place where the box came to rest, written out because late can no longer be asked for
    // it.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.25f}), nullptr);
}

TEST(Rigidbody2D, SetMassChangesTheImpulseResponse) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    GameObject& light = MakeBox("light", {0, 0}, {1, 1});
    GameObject& heavy = MakeBox("heavy", {0, 5}, {1, 1});
    heavy.GetComponent<Rigidbody2D>()->SetMass(4);
    light.GetComponent<Rigidbody2D>()->AddForce({2, 0}, ForceMode2D::Impulse);
    heavy.GetComponent<Rigidbody2D>()->AddForce({2, 0}, ForceMode2D::Impulse);
    // Read without a step, because an impulse changes the velocity immediately. The change is
    // impulse / mass: 2 / 1 = 2 at the default mass and 2 / 4 = 0.5 for the heavy box.
    EXPECT_NEAR(light.GetComponent<Rigidbody2D>()->velocity().x, 2, 1e-4f);
    EXPECT_NEAR(heavy.GetComponent<Rigidbody2D>()->velocity().x, 0.5f, 1e-4f);
}

TEST(PhysicsSystem, EachSceneHasItsOwnWorldDroppedOnUnload) {
    TestApp app(OneStepPerFrame());
    SceneManager::Register("A", [](Scene&) {
        // Called while the scene is being built, so it applies to that scene's world and has to be
        // gone once B is loaded.
        Physics2D::SetGravity({0, 0});
        MakeBall("a", {0, 0}, 0.25f);
    });
    SceneManager::Register("B", [](Scene&) { MakeBall("b", {0, 0}, 0.25f); });
    app.LoadScene("A");
    app.Step(5);
    // Fetched once and used across both scenes, as the system belongs to the engine and not to a
    // scene.
    PhysicsSystem* sys = app.engine().GetSystem<PhysicsSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->worldCount(), 1u);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, 0));
    app.LoadScene("B");
    // Still one and not two, so the world of A was dropped during the load.
    EXPECT_EQ(sys->worldCount(), 1u);
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));  // a fresh world
    app.Step(10);
    GameObject* b = FindGameObject("b");
    ASSERT_NE(b, nullptr);
    // If A's zero gravity had carried over, the ball would still be at 0. Ten steps of normal
    // gravity lower it by about 0.22.
    EXPECT_LT(b->transform().position().y, 0);
}
