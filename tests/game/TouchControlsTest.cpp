// The match's touch widgets driven through the event system as a finger drives them: the game's
// stick, the hold button, the bridge to the steering notification, and the desktop keys that
// hold the same stick.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/GameInput.h"
#include "game/combat/MyJoystick.h"
#include "game/core/GameManager.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using tw::GameObject;
using tw::Vec2;

// A stick in the middle of a canvas: background 200 x 200 with a thumb inside.
struct StickRig {
    // Nests three rects around one centre: a clear 400 x 400 area that carries the stick, the 200
    // x 200 background in it and the 80 x 80 thumb in that.
    explicit StickRig(tw::TestApp& app) : ui(app) {
        GameObject& canvas = tw::UiFactory::CreateCanvas("Canvas");
        tw::Image& area = tw::UiFactory::CreateImage(canvas, "Stick", tw::Color::Clear());
        tw::UiFactory::RectOf(area.gameObject()).Place({0.5f, 0.5f}, {400, 400});
        tw::Image& bg = tw::UiFactory::CreateImage(area.gameObject(), "Bg", tw::Color::White());
        tw::UiFactory::RectOf(bg.gameObject()).Place({0.5f, 0.5f}, {200, 200});
        // Background and thumb both ignore raycasts, so a finger over them still hits the area,
        // which is the object the stick sits on.
        bg.SetRaycastTarget(false);
        tw::Image& thumb = tw::UiFactory::CreateImage(bg.gameObject(), "Thumb", tw::Color::White());
        tw::UiFactory::RectOf(thumb.gameObject()).Place({0.5f, 0.5f}, {80, 80});
        thumb.SetRaycastTarget(false);
        stick = tw::Ref<MyJoystick>(area.gameObject().AddComponent<MyJoystick>());
        // The three listeners capture this, so the rig must stay at the address where it was
        // built; a copy or a move would leave them counting into the old one.
        stick->onMoveStart.AddListener([this] { ++starts; });
        stick->onMove.AddListener([this](Vec2 v) {
            ++moves;
            last = v;
        });
        stick->onMoveEnd.AddListener([this] { ++ends; });
        app.Step();  // the stick's first frame finds its images
        centre = ui.ScreenPoint("Canvas/Stick");
    }
    Vec2 Thumb() const {
        return tw::UiFactory::RectOf(stick->imgThump->gameObject()).anchoredPosition();
    }

    tw::UiTestDriver ui;
    tw::Ref<MyJoystick> stick;
    Vec2 centre, last;
    int starts = 0, moves = 0, ends = 0;
};

// The two offsets are far outside the background and just 2 off its centre. Both must give the
// direction (1, 0) and the same thumb offset of 200 * 0.25 = 50, so distance has no say in either.
TEST(TouchControls, TheStickReportsDirectionNotDeflection) {
    tw::TestApp app;
    StickRig rig(app);
    ASSERT_TRUE(rig.stick->imgBg);
    ASSERT_TRUE(rig.stick->imgThump);
    // Screen y grows downwards; the stick's up is the canvas's up.
    for (float dx : {300.f, 2.f}) {
        SCOPED_TRACE(dx);
        rig.ui.PointerDown(1, rig.centre);
        EXPECT_EQ(rig.starts, 1);
        rig.ui.PointerMove(1, rig.centre + Vec2{dx, 0});
        // onMove fills last and comes with the frames while the stick is held, so a frame runs
        // before the direction is read.
        rig.ui.Step();
        EXPECT_NEAR(rig.last.x, 1, 1e-4);
        EXPECT_NEAR(rig.last.y, 0, 1e-4);
        EXPECT_NEAR(rig.Thumb().x, 200 * 0.25f, 0.5f) << "a quarter of the background's width";
        const int movesHeld = rig.moves;
        rig.ui.Step(3);
        EXPECT_EQ(rig.moves, movesHeld + 3) << "every frame while held";

        // The finger lifts where it was dragged to, not at the centre, so the thumb's return to 0
        // comes from the release itself.
        rig.ui.PointerUp(1, rig.centre + Vec2{dx, 0});
        EXPECT_EQ(rig.ends, 1);
        EXPECT_FALSE(rig.stick->isMoveJoystick);
        EXPECT_NEAR(rig.Thumb().x, 0, 1e-4);
        const int movesAfter = rig.moves;
        rig.ui.Step(5);
        EXPECT_EQ(rig.moves, movesAfter) << "no move events once released";
        EXPECT_EQ(rig.ends, 1);
        // Cleared so that the second offset can again expect exactly one start and one end. The
        // move count may run on, because it is only compared with snapshots.
        rig.starts = rig.ends = 0;
    }
}

TEST(TouchControls, KeysHoldTheStickUntilAFingerTakesIt) {
    tw::TestApp app;
    StickRig rig(app);
    // The vector (3, 4) has length 5, so the reported direction is (3/5, 4/5) = (0.6, 0.8).
    rig.stick->SetKeyDirection({3, 4});
    rig.ui.Step();
    EXPECT_EQ(rig.starts, 1);
    EXPECT_NEAR(rig.last.x, 0.6f, 1e-4);
    EXPECT_NEAR(rig.last.y, 0.8f, 1e-4);
    rig.stick->SetKeyDirection({1, 0});
    EXPECT_EQ(rig.starts, 1) << "a change of keys is not a new touch";
    // One press raises two events here: the end of the key hold and then a start of the finger's
    // own, which takes starts from 1 to 2.
    rig.ui.PointerDown(1, rig.centre);
    EXPECT_EQ(rig.ends, 1) << "the finger takes over";
    EXPECT_EQ(rig.starts, 2);
    rig.stick->SetKeyDirection({});  // the keys let go while the finger holds: nothing
    EXPECT_TRUE(rig.stick->isMoveJoystick);
    // The second end belongs to the finger. Had the release of the keys raised one too, the count
    // would be 3.
    rig.ui.PointerUp(1, rig.centre);
    EXPECT_EQ(rig.ends, 2);
}

TEST(TouchControls, SteeringBeforeThePlayerIsSpawnedDoesNothing) {
    tw::TestApp app;
    GameObject& g = GameObject::Create("Input");
    GameManager& gm = g.AddComponent<GameManager>();
    GameInput& input = g.AddComponent<GameInput>();
    int raised = 0;
    // OnMove is static and the lambda refers to a local counter, so the listener has to be removed
    // before the test returns.
    auto token = GameManager::OnMove.Add([&raised] { ++raised; });
    input.OnMove({1, 0});
    input.OnEndMove();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(gm.isMove);
    GameManager::OnMove.Remove(token);
}

// In the arena: the HUD's joystick area takes the finger; keys hold the same stick.
TEST(TouchControls, FingerAndKeysSteerThroughTheMatchJoystick) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    GameplayManager& match = matchtest::OpenMatch(app, 1);
    ASSERT_TRUE(match.Joystick) << "the HUD handed its joystick over";
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    int raised = 0;
    auto token = GameManager::OnMove.Add([&raised] { ++raised; });

    tw::UiTestDriver ui(app);
    const Vec2 start = ui.ScreenPoint("GameplayUI/PlayerUI/LeftControl/Joystick");
    ui.PointerDown(1, start);
    ui.PointerMove(1, start + Vec2{120, 0});
    EXPECT_GT(match.Joystick->Horizontal(), 0.9f);
    EXPECT_TRUE(gm->isMove);
    EXPECT_GE(raised, 1);
    ui.PointerUp(1, start + Vec2{120, 0});
    EXPECT_FALSE(gm->isMove);
    EXPECT_EQ(match.Joystick->Horizontal(), 0);

    // The key stays down until the matching post with false. Two frames run after each post before
    // the stick is read, and straight up must read as exactly 1.
    tw::Input::PostKey(tw::KeyCode::W, true);
    ui.Step(2);
    EXPECT_EQ(match.Joystick->Vertical(), 1);
    EXPECT_TRUE(gm->isMove);
    tw::Input::PostKey(tw::KeyCode::W, false);
    ui.Step(2);
    EXPECT_EQ(match.Joystick->Vertical(), 0);
    EXPECT_FALSE(gm->isMove);
    GameManager::OnMove.Remove(token);
}

}  // namespace
