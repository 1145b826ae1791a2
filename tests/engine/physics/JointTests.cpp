/*
 * Checks hinge and fixed joints by stepping small scenes and comparing the resulting poses with
 * positions worked out by hand. Each test starts a TestApp with one physics step per frame, links
 * two bodies with a joint, then lets app.Step move them. Outcomes are read from the bodies and
 * from the joint's own state, so steps have to run between a change and the check that depends on
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/PhysicsTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;
using tw::testing::MakeBox;
using tw::testing::OneStepPerFrame;

namespace {
// A static anchor with an arm hanging on a limited hinge at its top end.
struct Arm {
    GameObject* anchor;
    GameObject* arm;
    HingeJoint2D* hinge;
};
Arm MakeArm(float lower, float upper) {
    // Kinematic, so pushes on the arm cannot shift it and the pin stays at the origin, which the
    // checks below rely on.
    GameObject& anchor = MakeBox("anchor", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    GameObject& arm =
        MakeBox("arm", {0, -0.5f}, {0.2f, 1}, RigidbodyType2D::Dynamic, &anchor.transform());
    auto& hinge = arm.AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(anchor.GetComponent<Rigidbody2D>());
    // In the arm's local space. The arm is 1 tall with its centre at y -0.5, so this point lies at
    // -0.5 + 0.5 = 0, the anchor's centre.
    hinge.SetAnchor({0, 0.5f});
    hinge.SetUseLimits(true);
    hinge.SetLimits({lower, upper});
    return {&anchor, &arm, &hinge};
}
}  // namespace

TEST(HingeJoint2D, KeepsTheAnchorsTogetherAndTheLimitsUnderAPush) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    Arm a = MakeArm(-30, 45);
    app.Step(1);
    ASSERT_TRUE(a.hinge->isBuilt());
    auto* body = a.arm->GetComponent<Rigidbody2D>();
    float minAngle = 0, maxAngle = 0;
    for (int i = 0; i < 100; ++i) {
        // A push to the right below the pin turns the arm towards positive angles. The first 50
        // steps therefore drive it to 45 and the last 50 to -30. The force is set again for each
        // step.
        body->AddForceAtPosition({i < 50 ? 40.f : -40.f, 0}, body->position() + Vec2{0, -0.5f});
        app.Step(1);
        minAngle = std::min(minAngle, a.hinge->jointAngle());
        maxAngle = std::max(maxAngle, a.hinge->jointAngle());
        // The arm's top end stays on the pin.
        Vec2 top = a.arm->transform().TransformPoint({0, 0.5f});
        ASSERT_NEAR(top.x, 0, 0.02f);
        ASSERT_NEAR(top.y, 0, 0.02f);
    }
    // Pushed both ways to the stops, never through them (Box2D's angular slop is 2 degrees).
    EXPECT_NEAR(maxAngle, 45, 2.5f);
    EXPECT_NEAR(minAngle, -30, 2.5f);
}

TEST(HingeJoint2D, LimitsChangedAtRuntimeApplyToTheLiveJoint) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetGravity({0, 0});
    Arm a = MakeArm(-90, 90);
    app.Step(1);
    // The joint was created with a range of 90 degrees either way, so a hinge that read its limits
    // only when built would let the arm swing far past 10.
    a.hinge->SetLimits({-10, 10});
    auto* body = a.arm->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 60; ++i) {
        body->AddForceAtPosition({30, 0}, body->position() + Vec2{0, -0.5f});
        app.Step(1);
    }
    EXPECT_NEAR(a.hinge->jointAngle(), 10, 2.5f);
}

TEST(FixedJoint2D, DisabledJointDropsTheWeaponAndAReEnabledOneFollowsTheNewHand) {
    TestApp app(OneStepPerFrame());
    GameObject& handA = MakeBox("handA", {0, 5}, {0.3f, 0.3f}, RigidbodyType2D::Kinematic);
    GameObject& handB = MakeBox("handB", {6, 5}, {0.3f, 0.3f}, RigidbodyType2D::Kinematic);
    GameObject& weapon =
        MakeBox("weapon", {0.6f, 5}, {0.8f, 0.1f}, RigidbodyType2D::Dynamic, &handA.transform());
    auto& weld = weapon.AddComponent<FixedJoint2D>();
    weld.SetConnectedBody(handA.GetComponent<Rigidbody2D>());
    auto* weaponBody = weapon.GetComponent<Rigidbody2D>();
    app.Step(30);
    EXPECT_NEAR(weaponBody->position().y, 5, 0.02f);  // held against gravity

    // Clearing the body is not enough to drop the weapon, because a joint without one holds to the
    // world. Disabling it is what lets go.
    weld.SetConnectedBody(nullptr);
    weld.SetEnabled(false);
    app.Step(30);
    // From rest, 30 steps fall 9.81 * 0.02 * 0.02 * 30 * 31 / 2 = 1.82, which puts a free weapon
    // near 3.18.
    EXPECT_LT(weaponBody->position().y, 3.5f);  // fell freely
    EXPECT_FALSE(weld.isBuilt());

    // Fastened to the other hand: moved there, welded, and carried along when that hand moves.
    weapon.transform().SetParent(&handB.transform());
    // Local to handB at (6, 5), so the weapon lands at (6.6, 5). It is placed before the weld
    // comes back on, and the last checks expect this 0.6 offset to be kept.
    weapon.transform().SetLocalPosition({0.6f, 0});
    weapon.transform().SetLocalRotation(0);
    weld.SetEnabled(true);
    weld.SetConnectedBody(handB.GetComponent<Rigidbody2D>());
    handB.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
    app.Step(50);
    Vec2 hand = handB.GetComponent<Rigidbody2D>()->position();
    // 50 steps of 0.02 at speed 2 carry the hand from 6 to 8.
    EXPECT_NEAR(hand.x, 8, 1e-3f);
    EXPECT_NEAR(weaponBody->position().x - hand.x, 0.6f, 0.03f);
    EXPECT_NEAR(weaponBody->position().y - hand.y, 0, 0.03f);
}

TEST(Joint2D, WithoutConnectedBodyPinsToTheWorldAndSurvivesItsBodysDestruction) {
    TestApp app(OneStepPerFrame());
    GameObject& hub = MakeBox("hub", {0, 3}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    GameObject& bob = MakeBox("bob", {1, 3}, {0.2f, 0.2f});
    auto& pin = bob.AddComponent<HingeJoint2D>();
    pin.SetConnectedBody(hub.GetComponent<Rigidbody2D>());
    app.Step(20);
    EXPECT_NEAR(Vec2::Distance(bob.transform().position(), {0, 3}), 1, 0.02f);
    // The connected body goes: the joint is rebuilt against the world where the anchor is now.
    Destroy(hub);
    app.Step(1);
    Vec2 pinned = bob.transform().position();
    app.Step(30);
    EXPECT_TRUE(pin.isBuilt());
    // A free bob would drop about 1.8 in these 30 steps, so staying within 0.5 shows that the
    // rebuilt joint still holds it.
    EXPECT_LT(Vec2::Distance(bob.transform().position(), pinned), 0.5f);
}
