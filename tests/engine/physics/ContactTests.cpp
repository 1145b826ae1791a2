#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/PhysicsTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;
using tw::testing::ContactRecorder;
using tw::testing::MakeBall;
using tw::testing::MakeBox;
using tw::testing::OneStepPerFrame;

TEST(Contacts, BeginContactReachesBothSidesOncePerTouchWithTheOtherObject) {
    TestApp app(OneStepPerFrame());
    GameObject& ground = MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    GameObject& box = MakeBox("box", {0, 1}, {0.5f, 0.5f});
    auto& onGround = ground.AddComponent<ContactRecorder>();
    auto& onBox = box.AddComponent<ContactRecorder>();
    // Inside the handler the step is over: poses are written and the world can be changed.
    Vec2 seenBodyPos, seenTransformPos;
    bool createdBody = false;
    onBox.onCollision = [&](const Collision2D& c) {
        seenBodyPos = box.GetComponent<Rigidbody2D>()->position();
        seenTransformPos = box.transform().position();
        GameObject& spawned = MakeBox("spawned", {5, 5}, {0.2f, 0.2f});
        createdBody = spawned.GetComponent<Rigidbody2D>()->body() != nullptr;
        EXPECT_EQ(c.rigidbody.Get(), nullptr);  // the ground has no body
    };
    app.Step(100);
    ASSERT_EQ(onBox.CountWith("ground"), 1);
    ASSERT_EQ(onGround.CountWith("box"), 1);
    const Collision2D& c = onBox.entries[0].collision;
    EXPECT_EQ(c.collider.Get(), ground.GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider.Get(), box.GetComponent<Collider2D>());
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);   // away from the ground
    EXPECT_GT(c.relativeVelocity.y, 1);  // seen from the box, the ground came up at its fall speed
    EXPECT_NEAR(c.point.y, 0, 0.05f);
    EXPECT_EQ(onGround.entries[0].collision.rigidbody.Get(), box.GetComponent<Rigidbody2D>());
    EXPECT_EQ(seenBodyPos, seenTransformPos);
    EXPECT_TRUE(createdBody);

    // Lifted off and dropped again: a second touch, a second call.
    box.transform().SetPosition({0, 2});
    app.Step(60);
    EXPECT_EQ(onBox.CountWith("ground"), 2);
    EXPECT_EQ(onGround.CountWith("box"), 2);
}

TEST(Contacts, ACapsuleOfThreePiecesTouchesOnce) {
    TestApp app(OneStepPerFrame());
    MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    GameObject& pill = GameObject::Create("pill");
    pill.transform().SetPosition({0, 1});
    pill.transform().SetRotation(90);  // lying down: both round ends and the middle touch
    pill.AddComponent<Rigidbody2D>();
    pill.AddComponent<CapsuleCollider2D>(Vec2{0.4f, 1.6f}, CapsuleDirection2D::Vertical);
    auto& rec = pill.AddComponent<ContactRecorder>();
    app.Step(100);
    EXPECT_NEAR(pill.transform().position().y, 0.2f, 0.02f);
    EXPECT_EQ(rec.CountWith("ground"), 1);
}

TEST(Contacts, TriggersReportEnterToBothSidesAndDoNotBlock) {
    TestApp app(OneStepPerFrame());
    GameObject& zone = MakeBox("zone", {0, 0}, {4, 1}, RigidbodyType2D::Static);
    zone.GetComponent<Collider2D>()->SetIsTrigger(true);
    GameObject& box = MakeBox("box", {0, 2}, {0.5f, 0.5f});
    auto& onZone = zone.AddComponent<ContactRecorder>();
    auto& onBox = box.AddComponent<ContactRecorder>();
    app.Step(60);
    EXPECT_LT(box.transform().position().y, -2);  // fell through
    ASSERT_EQ(onZone.entries.size(), 1u);
    EXPECT_TRUE(onZone.entries[0].trigger);
    EXPECT_EQ(onZone.entries[0].other, "box");
    ASSERT_EQ(onBox.entries.size(), 1u);
    EXPECT_EQ(onBox.entries[0].other, "zone");
}

TEST(Contacts, TheLayerMatrixFiltersAndALayerChangeAppliesAtOnce) {
    TestApp app(OneStepPerFrame());
    Physics2D::SetLayerName(8, "Ghost");
    Physics2D::SetLayerName(9, "Floor");
    const int ghost = Physics2D::NameToLayer("Ghost"), floor = Physics2D::NameToLayer("Floor");
    ASSERT_EQ(ghost, 8);
    EXPECT_EQ(Physics2D::LayerToName(9), "Floor");
    EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
    EXPECT_EQ(Physics2D::GetMask({"Ghost", "Floor"}), (1u << 8) | (1u << 9));
    Physics2D::IgnoreLayerCollision(ghost, floor, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(floor, ghost));

    GameObject& ground = MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    ground.SetLayer(floor);
    GameObject& ghostBox = MakeBox("ghost", {-2, 1}, {0.5f, 0.5f});
    ghostBox.SetLayer(ghost);
    GameObject& solid = MakeBox("solid", {2, 1}, {0.5f, 0.5f});
    auto& rec = ground.AddComponent<ContactRecorder>();
    app.Step(60);
    EXPECT_LT(ghostBox.transform().position().y, -2);
    EXPECT_NEAR(solid.transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(rec.CountWith("ghost"), 0);
    EXPECT_EQ(rec.CountWith("solid"), 1);

    // The resting box turns ghost: it drops through on the next steps.
    solid.SetLayer(ghost);
    app.Step(30);
    EXPECT_LT(solid.transform().position().y, -0.5f);

    // Changing the matrix re-filters what exists.
    Physics2D::IgnoreLayerCollision(ghost, floor, false);
    GameObject& late = MakeBox("late", {6, 1}, {0.5f, 0.5f});
    late.SetLayer(ghost);
    app.Step(60);
    EXPECT_NEAR(late.transform().position().y, 0.25f, 0.02f);
}

TEST(Contacts, HandlersThatDestroyDeactivateOrReparentDoNotBreakDelivery) {
    TestApp app(OneStepPerFrame());
    GameObject& ground = MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
    GameObject& shelf = GameObject::Create("shelf");
    // Several boxes land in the same step; each handler on the ground mangles the scene.
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& b = MakeBox("box" + std::to_string(i), {static_cast<float>(i) * 1.5f - 4, 0.5f},
                                {0.5f, 0.5f});
        b.AddComponent<ContactRecorder>();
        boxes.push_back(&b);
    }
    auto& rec = ground.AddComponent<ContactRecorder>();
    int calls = 0;
    rec.onCollision = [&](const Collision2D& c) {
        ++calls;
        GameObject* other = c.gameObject.Get();
        ASSERT_NE(other, nullptr);
        switch (calls % 3) {
            case 0:
                Destroy(*other);
                break;
            case 1:
                other->transform().SetParent(&shelf.transform());
                break;
            default:
                // Switch off the next box before its own contact is delivered.
                for (GameObject* b : boxes)
                    if (b != other && b->activeSelf()) {
                        b->SetActive(false);
                        break;
                    }
        }
        // And the handler's own object moves under another parent mid-delivery.
        ground.transform().SetParent(calls % 2 ? &shelf.transform() : nullptr);
    };
    app.Step(40);
    EXPECT_GE(calls, 3);
    // Some boxes are destroyed by now: look them up by name.
    int survivors = 0;
    for (int i = 0; i < 6; ++i)
        if (GameObject* b = FindGameObject("box" + std::to_string(i))) {
            ++survivors;
            EXPECT_GT(b->transform().position().y, 0.2f);  // still resting, not teleported through
        }
    EXPECT_LT(survivors, 6);
}

// A collider switched off or replaced while touching ends that touch; the next touch of the same
// two objects is reported again.
TEST(Contacts, AColliderReleasedWhileTouchingReportsItsNextTouch) {
    struct Case {
        const char* name;
        // Builds the scene and returns the object whose collider is released and the other one.
        std::function<std::pair<GameObject*, GameObject*>()> build;
        // One release and return of the collider, then the steps for the next touch.
        std::function<void(TestApp&, GameObject& released)> cycle;
        int settleSteps;  // before the first cycle
        int cycles;
        int expectedPerSide;
    };
    auto restingBox = [] {
        GameObject& ground = MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
        GameObject& box = MakeBox("box", {0, 1}, {0.5f, 0.5f});
        return std::pair<GameObject*, GameObject*>{&box, &ground};
    };
    auto liftAndDrop = [](TestApp& app, GameObject& box) {
        box.transform().SetPosition({0, 2});
        app.Step(60);
    };
    auto ballInZone = [] {
        GameObject& zone = MakeBox("zone", {0, 0}, {4, 1}, RigidbodyType2D::Static);
        zone.GetComponent<Collider2D>()->SetIsTrigger(true);
        GameObject& ball = MakeBall("ball", {0, 0}, 0.25f);
        ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
        return std::pair<GameObject*, GameObject*>{&zone, &ball};
    };
    const Case cases[] = {
        {"box collider toggled, then lifted and dropped", restingBox,
         [&](TestApp& app, GameObject& box) {
             auto* c = box.GetComponent<Collider2D>();
             c->SetEnabled(false);
             c->SetEnabled(true);
             liftAndDrop(app, box);
         },
         100, 1, 2},
        {"box object switched off and on, then lifted and dropped", restingBox,
         [&](TestApp& app, GameObject& box) {
             box.SetActive(false);
             box.SetActive(true);
             liftAndDrop(app, box);
         },
         100, 1, 2},
        {"box collider replaced, then lifted and dropped", restingBox,
         [&](TestApp& app, GameObject& box) {
             Destroy(*box.GetComponent<Collider2D>());
             app.Step();  // the old collider is gone at the end of the frame
             box.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
             liftAndDrop(app, box);
         },
         100, 1, 2},
        {"trigger toggled three times with a ball inside", ballInZone,
         [](TestApp& app, GameObject& zone) {
             auto* c = zone.GetComponent<Collider2D>();
             c->SetEnabled(false);
             c->SetEnabled(true);
             app.Step(2);
         },
         2, 3, 4},  // quick enough that the ball does not fall asleep
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        TestApp app(OneStepPerFrame());
        auto [released, other] = tc.build();
        auto& onReleased = released->AddComponent<ContactRecorder>();
        auto& onOther = other->AddComponent<ContactRecorder>();
        app.Step(tc.settleSteps);
        ASSERT_EQ(onReleased.CountWith(other->name()), 1);
        for (int i = 0; i < tc.cycles; ++i)
            tc.cycle(app, *released);
        EXPECT_EQ(onReleased.CountWith(other->name()), tc.expectedPerSide);
        EXPECT_EQ(onOther.CountWith(released->name()), tc.expectedPerSide);
    }
}

// Room made in Box2D's pools, before the bodies are built and again between steps, leaves the
// simulation as it was: the same poses bit for bit, the same touches, no body left behind.
TEST(Contacts, ReservingContactRoomChangesNothingThePileDoes) {
    struct Outcome {
        std::vector<Vec2> positions;
        std::vector<float> rotations;
        int touches = 0;
        int bodies = 0;
    };
    auto run = [](int before, int between) {
        TestApp app(OneStepPerFrame());
        GameObject& ground = MakeBox("ground", {0, -0.5f}, {20, 1}, RigidbodyType2D::Static);
        if (before > 0) Physics2D::ReserveContacts(ground, before);
        auto& touches = ground.AddComponent<ContactRecorder>();
        std::vector<GameObject*> pile;
        for (int i = 0; i < 24; ++i) {
            const Vec2 at{static_cast<float>(i % 6) * 0.45f - 1.2f,
                          1 + static_cast<float>(i / 6) * 0.7f};
            pile.push_back(i % 3 == 0 ? &MakeBall("ball", at, 0.2f)
                                      : &MakeBox("box", at, {0.35f, 0.3f}));
        }
        app.Step(40);
        if (between > 0) Physics2D::ReserveContacts(ground, between);
        app.Step(120);
        Outcome out;
        for (GameObject* g : pile) {
            out.positions.push_back(g->transform().position());
            out.rotations.push_back(g->transform().rotation());
        }
        out.touches = static_cast<int>(touches.entries.size());
        out.bodies = PhysicsSystem::Get().WorldFor(ground).world().GetBodyCount();
        return out;
    };
    const Outcome plain = run(0, 0);
    ASSERT_GT(plain.touches, 0);
    for (auto [before, between] : {std::pair{600, 0}, std::pair{0, 300}, std::pair{50, 800}}) {
        const Outcome reserved = run(before, between);
        EXPECT_EQ(reserved.touches, plain.touches) << before << "/" << between;
        EXPECT_EQ(reserved.bodies, plain.bodies) << before << "/" << between;
        for (size_t i = 0; i < plain.positions.size(); ++i) {
            EXPECT_EQ(reserved.positions[i], plain.positions[i]) << "body " << i;
            EXPECT_EQ(reserved.rotations[i], plain.rotations[i]) << "body " << i;
        }
    }
}
