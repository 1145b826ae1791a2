// The match camera in the real arena: it follows the player within the walls, zooms out near
// the edge of its view and settles on whole sizes, reports enemies out of view to the HUD's
// edge marks, and at the end glides in real time to the fighter the match ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/UiTestDriver.h"
#include "game/combat/CameraController.h"
#include "game/combat/KeyboardSteering.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using namespace matchtest;
using tw::GameObject;
using tw::Vec2;

class MatchCamera : public ::testing::Test {
protected:
    void TearDown() override { tw::Time::SetTimeScale(1); }

    // A match of `level` with its enemies out of the fight (still in the scene, where a test
    // puts them), so that nothing flings the player about.
    GameplayManager& Open(int level = 1) {
        StartGameData(app);
        GameplayManager& match = OpenMatch(app, level);
        for (GameObject* e : {match.Enemy_1.Get(), match.Enemy_2.Get()})
            if (e) e->SetActive(false);
        return match;
    }
    static tw::Camera& Cam() { return *tw::Camera::main(); }
    static CameraController& Follow() { return *Cam().GetComponent<CameraController>(); }
    // The part of the view the HUD leaves free, in world units: what the walls are measured on.
    static tw::Rect View() {
        const tw::Rect v = Follow().PlayAreaViewport();
        const Vec2 shake = Cam().transform().position() - Follow().SteadyPosition();
        const Vec2 lo = Cam().ViewportToWorldPoint({v.x, v.y}) - shake;
        const Vec2 hi = Cam().ViewportToWorldPoint({v.x + v.width, v.y + v.height}) - shake;
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static void Steer(GameplayManager& match, Vec2 dir) {
        ASSERT_TRUE(match.Joystick);
        KeyboardSteering::Feed(*match.Joystick, dir);
    }
    static Vec2 PlayerAt(GameplayManager& match) { return match.Player->transform().position(); }

    tw::TestApp app;
    EndPopups popups;
};

struct WallCase {
    const char* name;
    Vec2 dir;
    // The view's edge that meets the wall, and the limit node it stops at.
    std::function<float(const tw::Rect&)> edge;
    tw::Ref<tw::Transform> CameraController::*limit;
    bool vertical;
};

TEST_F(MatchCamera, TheViewStopsAtEachWall) {
    const WallCase cases[] = {
        {"left",
         {-1, 0},
         [](const tw::Rect& r) { return r.x; },
         &CameraController::wallLeft,
         false},
        {"right",
         {1, 0},
         [](const tw::Rect& r) { return r.x + r.width; },
         &CameraController::wallRight,
         false},
        {"down", {0, -1}, [](const tw::Rect& r) { return r.y; }, &CameraController::wallDown, true},
        {"up",
         {0, 1},
         [](const tw::Rect& r) { return r.y + r.height; },
         &CameraController::wallUp,
         true},
    };
    GameplayManager& match = Open();
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Steer(match, c.dir);
        const tw::Transform& limit = *(Follow().*c.limit).Get();
        const float wall = c.vertical ? limit.position().y : limit.position().x;
        // Across the arena, then the zoom settles; the view never shows past the wall on the
        // way, not even while it zooms out against it.
        const float outward = c.dir.x + c.dir.y;
        float worst = -1e9f;
        for (int frame = 0; frame < 12 * 60; ++frame) {
            app.Step();
            worst = std::max(worst, (c.edge(View()) - wall) * outward);
        }
        EXPECT_LE(worst, 0.01f) << "the view passed the wall";
        EXPECT_NEAR(c.edge(View()), wall, 0.01f);
        EXPECT_GT(Cam().orthographicSize(), Follow().camZoomIn + 1)
            << "pressed against the wall the player is near the view's edge";
    }
    Steer(match, {});
}

// Near the edge the size eases out, well inside back in, and either way it comes to rest on a
// whole number even when the setting is not one.
TEST_F(MatchCamera, TheZoomSettlesOnWholeSizes) {
    GameplayManager& match = Open();
    Follow().camZoomOut = 6.6f;
    EXPECT_NEAR(Cam().orthographicSize(), Follow().camZoomIn, 1e-3f);
    const float towardsLeft = PlayerAt(match).x > -20 ? -1.f : 1.f;
    Steer(match, {towardsLeft, 0});
    float largest = 0;
    for (int i = 0; i < 12 * 60; ++i) {
        app.Step();
        largest = std::max(largest, Cam().orthographicSize());
    }
    EXPECT_NEAR(Cam().orthographicSize(), 7.f, 1e-3f);
    EXPECT_LT(largest, 7.001f) << "it eases, never overshoots";

    // Back towards the middle and still: zoomed in again.
    Steer(match, {-towardsLeft, 0});
    app.RunFor(1.2);
    Steer(match, {});
    app.RunFor(4);
    EXPECT_LT(std::fabs(PlayerAt(match).x - View().Center().x), 1.f);
    EXPECT_NEAR(Cam().orthographicSize(), Follow().camZoomIn, 1e-3f);
}

// Where the HUD shows an enemy's edge mark, as fractions of the frame the HUD moves its marks on
// (x from the left, y from the top); none when the mark is hidden. The frame keeps the marks
// clear of the top bars and the ad banner, and lies on the screen.
std::optional<Vec2> EdgeMark(tw::TestApp& app, const char* mark) {
    tw::UiTestDriver ui(app);
    const std::string marks = "GameplayUI/EdgeMarks/";
    GameObject* g = ui.Find(marks + mark);
    if (!g || !g->activeInHierarchy()) return std::nullopt;
    const Vec2 p = ui.ScreenPoint(marks + mark);
    const Vec2 topLeft = ui.ScreenPoint(marks + "EdgeFrame/LeftUp");
    const Vec2 bottomRight = ui.ScreenPoint(marks + "EdgeFrame/RightDown");
    const Vec2 screen = tw::Screen::size();
    EXPECT_GE(topLeft.x, 0.f);
    EXPECT_GE(topLeft.y, 0.f);
    EXPECT_LE(bottomRight.x, screen.x);
    EXPECT_LE(bottomRight.y, screen.y);
    EXPECT_GT(bottomRight.x - topLeft.x, screen.x / 2) << "the frame spans most of the screen";
    EXPECT_GT(bottomRight.y - topLeft.y, screen.y / 4);
    return Vec2{(p.x - topLeft.x) / (bottomRight.x - topLeft.x),
                (p.y - topLeft.y) / (bottomRight.y - topLeft.y)};
}

struct MarkCase {
    const char* name;
    // The enemy's place from the view: its rectangle and the mark margin.
    std::function<Vec2(const tw::Rect&, float)> place;
    std::optional<Vec2> mark;  // expected screen fractions; none: hidden
};

void CheckMarks(tw::TestApp& app, GameplayManager& match, GameObject& enemy, const char* mark) {
    const MarkCase cases[] = {
        {"inside",
         [](const tw::Rect& r, float) {
             return r.Center() + Vec2{r.width / 4, 0};
         },
         std::nullopt},
        {"just outside, within the margin",
         [](const tw::Rect& r, float n) {
             return Vec2{r.x + r.width + n / 2, r.Center().y};
         },
         std::nullopt},
        {"left of the view, half-way up",
         [](const tw::Rect& r, float n) {
             return Vec2{r.x - n - 3, r.Center().y};
         },
         Vec2{0, 0.5f}},
        {"far below and right (clamped to the corner)",
         [](const tw::Rect& r, float) {
             return Vec2{r.x + r.width + 30, r.y - 30};
         },
         Vec2{1, 1}},
        {"above, in the middle",
         [](const tw::Rect& r, float n) {
             return Vec2{r.Center().x, r.y + r.height + n + 2};
         },
         Vec2{0.5f, 0}},
    };
    auto& follow = *tw::Camera::main()->GetComponent<CameraController>();
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.transform().SetPosition(
            c.place(tw::Camera::main()->WorldBounds(), follow.numToShowEnermyIcon));
        app.Step(60);  // a shown mark glides to its place
        const std::optional<Vec2> at = EdgeMark(app, mark);
        ASSERT_EQ(at.has_value(), c.mark.has_value());
        if (!at) continue;
        // The mark sits on the frame's edge the enemy is beyond.
        EXPECT_NEAR(at->x, c.mark->x, 0.1f);
        EXPECT_NEAR(at->y, c.mark->y, 0.12f);
    }
    (void)match;
}

TEST_F(MatchCamera, AnEnemyOutOfViewGetsAnEdgeMark) {
    GameplayManager& match = Open();
    app.RunFor(1);
    CheckMarks(app, match, *match.Enemy_1.Get(), "IconEnermy1");
    EXPECT_FALSE(EdgeMark(app, "IconEnermy2")) << "no second enemy";
}

TEST_F(MatchCamera, TheSecondEnemyHasItsOwnMark) {
    GameplayManager& match = Open(7);  // two at once
    ASSERT_TRUE(match.Enemy_2);
    app.RunFor(1);
    // The first enemy stands in view.
    match.Enemy_1->transform().SetPosition(View().Center());
    CheckMarks(app, match, *match.Enemy_2.Get(), "IconEnermy2");
    EXPECT_FALSE(EdgeMark(app, "IconEnermy1"));
}

// While the mark's enemy stays out of view the mark glides instead of jumping.
TEST_F(MatchCamera, AShownMarkGlides) {
    GameplayManager& match = Open();
    app.RunFor(1);
    GameObject& enemy = *match.Enemy_1.Get();
    const tw::Rect r = View();
    enemy.transform().SetPosition({r.x - 5, r.y});
    app.Step(60);
    const Vec2 from = *EdgeMark(app, "IconEnermy1");
    enemy.transform().SetPosition({r.x - 5, r.y + r.height});
    app.Step();
    const Vec2 step = *EdgeMark(app, "IconEnermy1");
    EXPECT_GT(from.y - step.y, 0.01f) << "it moves up";
    EXPECT_LT(from.y - step.y, 0.5f * (from.y - 0.f)) << "but not all the way at once";
}

struct EndRun {
    float remainingAfter20Frames;  // share of the way still to go
    float offFocusAtEnd;           // world units from the focus after 1.5 s of real time
    float sizeAtStart, sizeAtEnd;
};

// Knocks out `who` (the enemy or the player) with the enemy standing beside the player, runs the
// end at `timeScale` and measures the camera's glide to the enemy's place.
EndRun RunTheEnd(float timeScale, bool playerFalls) {
    tw::TestApp app;
    EndPopups popups;
    StartGameData(app);
    GameplayManager& match = OpenMatch(app, 1);
    GameObject& enemy = *match.Enemy_1.Get();
    enemy.SetActive(false);
    const Vec2 p = match.Player->transform().position();
    const Vec2 focus = p + Vec2{p.x > 0 ? -8.f : 8.f, p.y > 0 ? -3.f : 3.f};
    enemy.transform().SetPosition(focus);
    app.RunFor(1);
    tw::Camera& cam = *tw::Camera::main();
    cam.SetOrthographicSize(6);
    // Where the camera puts the focus: the middle of what the HUD leaves free, shake left out.
    const auto seen = [&cam] {
        const CameraController& follow = *cam.GetComponent<CameraController>();
        const tw::Rect v = follow.PlayAreaViewport();
        const Vec2 shake = cam.transform().position() - follow.SteadyPosition();
        return cam.ViewportToWorldPoint({v.x + v.width / 2, v.y + v.height / 2}) - shake;
    };
    const float start = (seen() - focus).Length();
    match.CheckEndGame(playerFalls ? *match.Player.Get() : enemy);
    EXPECT_TRUE(GameplayManager::PreparedEnds);
    tw::Time::SetTimeScale(timeScale);
    // Where the enemy goes after the announcement does not matter any more.
    enemy.transform().SetPosition(focus + Vec2{6, 6});
    app.Step(20);
    EndRun run{};
    run.remainingAfter20Frames = (seen() - focus).Length() / start;
    app.Step(70);
    run.offFocusAtEnd = (seen() - focus).Length();
    run.sizeAtStart = 6;
    run.sizeAtEnd = cam.orthographicSize();
    tw::Time::SetTimeScale(1);
    return run;
}

TEST(MatchCameraEnd, TheEndGlideKeepsItsPaceInSlowMotionAndFocusesTheStandingEnemy) {
    for (bool playerFalls : {false, true}) {
        SCOPED_TRACE(playerFalls ? "the player falls" : "the last enemy falls");
        const EndRun normal = RunTheEnd(1, playerFalls);
        const EndRun slow = RunTheEnd(0.25f, playerFalls);
        EXPECT_LT(normal.remainingAfter20Frames, 0.2f);
        EXPECT_NEAR(slow.remainingAfter20Frames, normal.remainingAfter20Frames, 0.01f);
        EXPECT_LT(normal.offFocusAtEnd, 0.05f);
        EXPECT_LT(slow.offFocusAtEnd, 0.05f);
        // The zoom in runs on game time: slower in slow motion, but towards the near size.
        EXPECT_NEAR(normal.sizeAtEnd, 5, 0.05f);
        EXPECT_LT(slow.sizeAtEnd, slow.sizeAtStart);
        EXPECT_GT(slow.sizeAtEnd, normal.sizeAtEnd);
    }
}

}  // namespace
