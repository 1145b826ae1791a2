/*
 * Places a few colliders at known coordinates and asks Physics2D which of them a point, circle,
 * box or ray meets. The expected answers follow from the shapes' edges, with probes set just
 * inside or just outside them. Most queries run without any step after the objects are made or
 * moved, so they also check that queries see the current transforms rather than those of the last
 * step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/testing/PhysicsTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;
using tw::testing::MakeBox;

TEST(Queries, OverlapsAndRaysFindTheRightCollidersAndHonourMasks) {
    TestApp app;
    Physics2D::SetLayerName(5, "Wall");
    const uint32_t wallMask = Physics2D::GetMask({"Wall"});
    // Spans x 4.5 to 5.5 and y -2 to 2. The crate below spans x 1.5 to 2.5, leaving a gap of 2
    // between them.
    GameObject& wall = MakeBox("wall", {5, 0}, {1, 4}, RigidbodyType2D::Static);
    // Set after the collider exists, so the masked queries also depend on a later layer change
    // reaching the shape.
    wall.SetLayer(5);
    GameObject& crate = MakeBox("crate", {2, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject& tri = GameObject::Create("tri");
    tri.transform().SetPosition({-3, 0});
    // Points are local, so in the world the corners are (-3, 0), (-1, 0) and (-3, 2). The slanted
    // side is where local x + y = 2: the first probe below sums to 1, the second to 3.
    tri.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 0}, {0, 2}});
    GameObject& sensor = MakeBox("sensor", {0, 5}, {1, 1}, RigidbodyType2D::Static);
    sensor.GetComponent<Collider2D>()->SetIsTrigger(true);

    EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 1.9f}), wall.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-2.5f, 0.5f}), tri.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1.5f}), nullptr);  // outside the slanted side
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, wallMask), nullptr);
    // The circle reaches left to 2.4, past the crate's face at 2.5. Centred at 3.0 it only gets to
    // 2.6 and misses.
    EXPECT_EQ(Physics2D::OverlapCircle({2.8f, 0}, 0.4f), crate.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0}, 0.4f), nullptr);
    // The box spans x 2.4 to 4.6 and overlaps both crate and wall, so the mask alone decides the
    // result.
    EXPECT_EQ(Physics2D::OverlapBox({3.5f, 0}, {2.2f, 0.5f}, 0, wallMask),
              wall.GetComponent<Collider2D>());
    // Rotated 45 degrees, a 1x1 box reaches 0.707 out: touches the crate at 1.5 from 0.85.
    EXPECT_EQ(Physics2D::OverlapBox({0.85f, 0}, {1, 1}, 45), crate.GetComponent<Collider2D>());
    // Unrotated, its right side ends at 1.35, short of the crate.
    EXPECT_EQ(Physics2D::OverlapBox({0.85f, 0}, {1, 1}, 0), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 2).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), sensor.GetComponent<Collider2D>());
    // With the last argument false, triggers are left out, and the sensor is the only collider at
    // this point.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}, kAllLayers, false), nullptr);

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, crate.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // The mask lets the ray pass through the crate and reach the wall's left face at 4.5.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, wallMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Ends 0.1 before the crate's face, so the length limit is what prevents a hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 10));

    // Moved in code, between steps: queries see the new place at once.
    crate.transform().SetPosition({0, -3});
    EXPECT_EQ(Physics2D::OverlapPoint({0, -3}), crate.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider, wall.GetComponent<Collider2D>());
}

TEST(Queries, CollidersFollowScaleAndChildObjects) {
    TestApp app;
    GameObject& root = MakeBox("root", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    root.transform().SetLocalScale({2, 2});
    // At scale 2 the box reaches 1 from its centre. Unscaled it would reach 0.5 and miss this
    // point.
    EXPECT_NE(Physics2D::OverlapPoint({0.9f, 0.9f}), nullptr);
    // A collider on a child object joins the parent's body, at the child's place.
    GameObject& blade = root.CreateChild("blade");
    blade.transform().SetLocalPosition({2, 0});
    auto& circle = blade.AddComponent<CircleCollider2D>(0.25f);
    EXPECT_EQ(circle.attachedRigidbody(), root.GetComponent<Rigidbody2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), &circle);  // local 2 at scale 2, radius 0.5
    // Inside the scaled radius of 0.5 but outside the unscaled 0.25.
    EXPECT_EQ(Physics2D::OverlapPoint({4.4f, 0}), &circle);
    // Turning the child moves its shape on the body.
    blade.transform().SetLocalPosition({0, 2});
    // The root is kinematic, so gravity does not move it during these steps and the blade's
    // expected place stays exactly (0, 4).
    app.Step(2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 4}), &circle);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
}
