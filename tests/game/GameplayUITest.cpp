// The match HUD as the match drives it: percentages and the clock's text, the trailing health
// bar, the portrait row of a three-enemy level, the edge marks, the level bar, the control
// layouts and the pause button, and the layout on phones from 16:9 to 21:9.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowSystem.h"
#include "engine/testing/FakePhoneDisplay.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using tw::Vec2;

// Plays a phone: the frame's size in pixels and its cut-outs.
void PlayScreen(tw::TestApp& app, Vec2 size, tw::ScreenInsets insets = {}) {
    tw::RenderSystem* render = app.engine().GetSystem<tw::RenderSystem>();
    ASSERT_NE(render, nullptr);
    static_cast<tw::NullRenderer&>(render->renderer()).SetOutputSize(size);
    render->SetSafeInsets(insets);
}

// The object's rectangle in screen pixels, layout brought up to date.
tw::Rect ScreenRect(tw::TestApp& app, const std::string& path) {
    tw::UiTestDriver ui(app);
    tw::GameObject* g = ui.Find(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    tw::Canvas::UpdateAllLayouts(tw::Screen::size());
    auto* rt = dynamic_cast<tw::RectTransform*>(&g->transform());
    if (!rt) return {};
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    return tw::Rect::Enclosing(corners);
}

bool Inside(const tw::Rect& inner, const tw::Rect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

bool Overlap(const tw::Rect& a, const tw::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A match whose enemies are taken out of play, so no hit of theirs changes the bars or slows
// the clock while a test drives the HUD.
void OpenQuietMatch(tw::TestApp& app, int level) {
    GameplayManager& match = matchtest::OpenMatch(app, level);
    EXPECT_TRUE(match.Enemy_1) << "the enemy is spawned on the first frame";
    for (tw::GameObject* enemy : {match.Enemy_1.Get(), match.Enemy_2.Get()})
        if (enemy) enemy->SetActive(false);
}

std::string Describe(const tw::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

TEST(GameplayUI, PercentagesRoundTiesToEvenAndTheClockShowsMinutesAndSeconds) {
    EXPECT_EQ(GameplayUI::PercentText(1.f / 8), "12%");
    EXPECT_EQ(GameplayUI::PercentText(3.f / 8), "38%");
    EXPECT_EQ(GameplayUI::PercentText(0.73f), "73%");
    EXPECT_EQ(GameplayUI::ClockText(65.4f), "01:05");
    EXPECT_EQ(GameplayUI::ClockText(0), "00:00");
    EXPECT_EQ(GameplayUI::ClockText(6000), "100:00");
}

TEST(GameplayUI, AHitDropsTheBarAtOnceAndTheTrailFollowsASecondLater) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 1);
    app.Step(2);  // the fighter's own set-up fills the bar first
    GameplayUI& ui = *GameplayUI::Instance();
    ui.SetPlayerHealth(100, 100, true);
    ui.SetPlayerHealth(73, 100, false);
    EXPECT_EQ(ui.parts.playerPercentText->text(), "73%");
    EXPECT_FLOAT_EQ(ui.parts.playerFillBgMain->transform().localScale().x, 0.73f);
    app.RunFor(0.9);
    EXPECT_FLOAT_EQ(ui.parts.playerFillBg->transform().localScale().x, 1.f) << "held for a second";
    app.RunFor(1.0);
    EXPECT_NEAR(ui.parts.playerFillBg->transform().localScale().x, 0.73f, 0.01f);
}

TEST(GameplayUI, ASecondHitWithinTheHoldRestartsItAndAHealIsFollowedTheSameWay) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    OpenQuietMatch(app, 1);
    app.Step(2);
    const tw::Ref<GameplayUI> ui(*GameplayUI::Instance());
    ui->SetEnemyHealth(100, 100, true);
    ui->SetEnemyHealth(73, 100, false);
    app.RunFor(0.6);
    ui->SetEnemyHealth(50, 100, false);
    EXPECT_EQ(ui->parts.enemyPercentText->text(), "50%");
    app.RunFor(0.9);
    EXPECT_FLOAT_EQ(ui->parts.enemyFillBg->transform().localScale().x, 1.f)
        << "the hold began again";
    app.RunFor(1.0);
    EXPECT_NEAR(ui->parts.enemyFillBg->transform().localScale().x, 0.5f, 0.01f);
    ui->SetEnemyHealth(100, 100, false);
    EXPECT_FLOAT_EQ(ui->parts.enemyFillBgMain->transform().localScale().x, 1.f)
        << "the bar jumps up";
    app.RunFor(0.9);
    EXPECT_NEAR(ui->parts.enemyFillBg->transform().localScale().x, 0.5f, 0.01f);
    app.RunFor(1.0);
    EXPECT_NEAR(ui->parts.enemyFillBg->transform().localScale().x, 1.f, 0.01f);
}

TEST(GameplayUI, TheClockCountsMatchTimeAndStopsWhilePaused) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    OpenQuietMatch(app, 1);
    const tw::Ref<GameplayUI> ui(*GameplayUI::Instance());
    ui->timeCount = 65.4f - 1.f / 60;
    app.Step();
    EXPECT_EQ(ui->parts.timeText->text(), "01:05");
    tw::Time::SetTimeScale(0);
    const float paused = ui->timeCount;
    app.RunFor(3);
    EXPECT_FLOAT_EQ(ui->timeCount, paused);
    EXPECT_EQ(ui->parts.timeText->text(), "01:05");
    tw::Time::SetTimeScale(1);
    app.RunFor(1);
    EXPECT_GT(ui->timeCount, paused + 0.5f) << "counts again";
}

TEST(GameplayUI, ThreeEnemiesShowThreePortraitsAndTheRowTurnsOncePerKnockOut) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 9);
    GameplayUI& ui = *GameplayUI::Instance();
    ASSERT_EQ(ui.parts.enemys.size(), 3u);
    const float scales[] = {1, 0.8f, 0.6f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ui.parts.enemys[i]->transform().localScale().x, scales[i]);
    const tw::Ref<tw::GameObject> first = ui.parts.enemys[0];
    ui.NextHero();
    ui.NextHero();  // within 0.25 s: ignored
    app.RunFor(0.4);
    EXPECT_EQ(ui.parts.enemys[2].Get(), first.Get()) << "the beaten one goes to the end";
    EXPECT_FLOAT_EQ(ui.parts.enemys[0]->transform().localScale().x, 1.f);
    EXPECT_NEAR(first->transform().localScale().x, 0.6f, 0.01f);
    EXPECT_TRUE(first->transform().GetChild(1)->gameObject().activeSelf()) << "marked dead";
}

TEST(GameplayUI, AnEnemyOutOfViewGetsAMarkThatGlides) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 1);
    GameplayUI& ui = *GameplayUI::Instance();
    // The camera reports every frame; the enemy starts out of view.
    app.Step();
    EXPECT_TRUE(ui.parts.iconEnermy1->activeSelf());
    EXPECT_FALSE(ui.parts.iconEnermy2->activeSelf()) << "one enemy only";
    ui.OnEnableIconEnermy1(false, 0, 0);
    EXPECT_FALSE(ui.parts.iconEnermy1->activeSelf());
}

TEST(GameplayUI, AnEdgeMarkIsPlacedAlongTheEdgePairsAndThenGlides) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 1);
    app.Step();
    GameplayUI& ui = *GameplayUI::Instance();
    tw::Canvas::UpdateAllLayouts(tw::Screen::size());
    const Vec2 down1 = ui.parts.edgeDown.point1->position(),
               down2 = ui.parts.edgeDown.point2->position();
    const Vec2 left1 = ui.parts.edgeLeft.point1->position(),
               left2 = ui.parts.edgeLeft.point2->position();
    ASSERT_GT(down2.x - down1.x, 500.f) << "the pairs span the screen";
    ASSERT_GT(std::abs(left2.y - left1.y), 200.f);
    // Off the left edge, half-way up: placed at once.
    ui.OnEnableIconEnermy1(false, 0, 0);
    ui.OnEnableIconEnermy1(true, 0, 0.5f);
    const Vec2 placed = ui.parts.iconEnermy1->transform().position();
    EXPECT_NEAR(placed.x, down1.x, 0.01f);
    EXPECT_NEAR(placed.y, (left1.y + left2.y) / 2, 0.01f);
    // Still off screen, now off the right edge at the top: it glides a tenth of a frame's share.
    ui.OnEnableIconEnermy1(true, 1, 1);
    const Vec2 moved = ui.parts.iconEnermy1->transform().position();
    const float t = std::min(1.f, tw::Time::deltaTime() * 10);
    EXPECT_NEAR(moved.x, placed.x + (down2.x - placed.x) * t, 0.01f);
    EXPECT_NEAR(moved.y, placed.y + (left2.y - placed.y) * t, 0.01f);
    EXPECT_LT(moved.x, down2.x - 100) << "glides rather than jumps";
}

TEST(GameplayUI, TheLevelBarShowsThreeGatesWithCrownsAndATryOutHidesIt) {
    tw::TestApp app;
    DataGameManager& data = matchtest::StartGameData(app);
    int crown = 0;
    for (int level = 2; level <= 30 && crown == 0; ++level) {
        const auto rows = data.GetEnemysWithLevel(level);
        if (!rows.empty() && rows[0].point == 1) crown = level;
    }
    ASSERT_GT(crown, 1) << "the tables have a crown level";

    matchtest::OpenMatch(app, 1);
    GameplayUI* ui = GameplayUI::Instance();
    EXPECT_TRUE(ui->parts.levelBar->activeSelf());
    EXPECT_EQ(ui->parts.preGate.level->text(), "0");
    EXPECT_EQ(ui->parts.curGate.level->text(), "1");
    EXPECT_EQ(ui->parts.nextGate.level->text(), "2");
    EXPECT_EQ(ui->parts.preGate.Icon->sprite(), ui->parts.spriteHolder.XIcon)
        << "no enemies on level 0";
    EXPECT_NE(ui->parts.curGate.Icon->sprite(), ui->parts.spriteHolder.XIcon);
    EXPECT_FALSE(ui->parts.preGate.crown->activeSelf());
    EXPECT_FALSE(ui->parts.curGate.crown->activeSelf());

    // The crown goes with the crown level, whichever gate shows it.
    struct Case {
        int level;
        bool pre, cur, next;
    };
    for (const Case c : {Case{crown - 1, false, false, true}, Case{crown, false, true, false},
                         Case{crown + 1, true, false, false}}) {
        matchtest::OpenMatch(app, c.level);
        ui = GameplayUI::Instance();
        EXPECT_EQ(ui->parts.curGate.level->text(), std::to_string(c.level));
        EXPECT_EQ(ui->parts.preGate.crown->activeSelf(), c.pre) << "level " << c.level;
        EXPECT_EQ(ui->parts.curGate.crown->activeSelf(), c.cur) << "level " << c.level;
        EXPECT_EQ(ui->parts.nextGate.crown->activeSelf(), c.next) << "level " << c.level;
    }

    data.RuntimeData().IsTryGame = true;
    data.RuntimeData().tryHeroID = 1;
    data.RuntimeData().tryEnemyID = 2;
    matchtest::OpenMatch(app, 9);
    ui = GameplayUI::Instance();
    EXPECT_FALSE(ui->parts.levelBar->activeSelf());
    ASSERT_EQ(ui->parts.enemys.size(), 1u);
    const HeroesHolder::EnemyAsset* tried = data.GetEnemyAssetWithId(2);
    ASSERT_NE(tried, nullptr);
    const auto* portrait =
        ui->parts.enemys[0]->transform().GetChild(0)->gameObject().GetComponent<tw::Image>();
    EXPECT_EQ(portrait->sprite(), tried->Icon);
}

TEST(GameplayUI, TheControlSettingChoosesTheLayoutAndTheJoystick) {
    struct Case {
        int setting;
        bool right;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        tw::TestApp app;
        matchtest::StartGameData(app);
        tw::PlayerPrefs::SetInt("ST_CONTROL", c.setting);
        GameplayManager& match = matchtest::OpenMatch(app, 1);
        GameplayUI& ui = *GameplayUI::Instance();
        EXPECT_EQ(ui.parts.RightControl->activeSelf(), c.right) << "ST_CONTROL " << c.setting;
        EXPECT_EQ(ui.parts.LeftControl->activeSelf(), !c.right);
        EXPECT_EQ(match.Joystick.Get(),
                  (c.right ? ui.parts.RightJoystick : ui.parts.LeftJoystick).Get());
        // The stick is on the chosen side, the skill buttons in the other bottom corner.
        const std::string control = c.right ? "RightControl" : "LeftControl";
        const tw::Rect stick = ScreenRect(app, "GameplayUI/PlayerUI/" + control + "/Joystick");
        const tw::Rect heal =
            ScreenRect(app, "GameplayUI/PlayerUI/" + control + "/SkillButtons/HealthUp");
        const float mid = tw::Screen::width() / 2;
        EXPECT_EQ(stick.Center().x > mid, c.right);
        EXPECT_EQ(heal.Center().x > mid, !c.right);
    }
}

// A stand-in pause popup (the real one comes with the small popups) for the life of the test.
class PausePopupStandIn {
public:
    PausePopupStandIn() : path_(UI::PopupManager::TemplatePath(matchtest::PopupLabel::PausePopup)) {
        mine_ = !tw::Resources::Load(path_);
        if (mine_) uitest::RegisterPopup(journal_, matchtest::PopupLabel::PausePopup, 10, 0.1f);
    }
    ~PausePopupStandIn() {
        if (mine_) tw::Resources::Unregister(path_);
    }
    PausePopupStandIn(const PausePopupStandIn&) = delete;
    PausePopupStandIn& operator=(const PausePopupStandIn&) = delete;

private:
    uitest::Journal journal_;
    std::string path_;
    bool mine_ = false;
};

TEST(GameplayUI, ThePauseButtonAsksThePopupManagerForThePausePopup) {
    tw::TestApp app;
    PausePopupStandIn pausePopup;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 1);
    tw::UiTestDriver ui(app);
    EXPECT_FALSE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::PausePopup));
    ASSERT_TRUE(ui.Tap("GameplayUI/PlayerUI/PauseButton")) << ui.lastError();
    app.RunFor(0.5);
    EXPECT_TRUE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::PausePopup));
}

// Phones in landscape from 16:9 to 21:9, the wider ones with a camera cut-out on one side.
// Every control is at least 48 dp (the smallest phone is 360 dp high in landscape) and inside
// the safe area; the bars, the clock, the level bar, the pause and skill buttons do not overlap
// each other nor the middle of the screen where the fighters usually are.
TEST(GameplayUI, EveryControlIsLargeAndInsideTheSafeAreaAndNothingOverlaps) {
    struct Phone {
        Vec2 size;
        tw::ScreenInsets insets;
        int level;  // 9: three enemies in a row; find a two-at-a-time level below
    };
    tw::TestApp app;
    DataGameManager& data = matchtest::StartGameData(app);
    int twoAtOnce = 0;
    for (int level = 1; level <= 30 && twoAtOnce == 0; ++level) {
        const auto rows = data.GetEnemysWithLevel(level);
        if (!rows.empty() && rows[0].time_show == 1) twoAtOnce = level;
    }
    std::vector<Phone> phones = {{{1920, 1080}, {}, 9},
                                 {{2340, 1080}, {90, 0, 0, 0}, 9},
                                 {{2520, 1080}, {0, 110, 0, 0}, 9},
                                 {{3200, 1440}, {130, 0, 0, 0}, 1}};
    if (twoAtOnce) phones.push_back({{2520, 1080}, {110, 0, 0, 0}, twoAtOnce});
    for (const Phone& phone : phones) {
        for (int setting : {0, 1}) {
            SCOPED_TRACE(std::to_string(int(phone.size.x)) + "x" +
                         std::to_string(int(phone.size.y)) + " level " +
                         std::to_string(phone.level) + " ST_CONTROL " + std::to_string(setting));
            tw::PlayerPrefs::SetInt("ST_CONTROL", setting);
            PlayScreen(app, phone.size, phone.insets);
            matchtest::OpenMatch(app, phone.level);
            app.Step(2);
            const tw::Rect safe = tw::Screen::safeArea();
            const float dp = phone.size.y / 360;
            const std::string control =
                std::string("GameplayUI/PlayerUI/") + (setting ? "RightControl" : "LeftControl");
            const std::vector<std::string> controls = {
                "GameplayUI/PlayerUI/PauseButton", control + "/Joystick",
                control + "/SkillButtons/HealthUp", control + "/SkillButtons/PowerUp",
                control + "/SkillButtons/Weapon"};
            for (const std::string& path : controls) {
                const tw::Rect r = ScreenRect(app, path);
                EXPECT_GE(std::min(r.width, r.height), 48 * dp - 0.5f) << path;
                EXPECT_TRUE(Inside(r, safe)) << path << " " << Describe(r);
            }
            GameplayUI& ui = *GameplayUI::Instance();
            std::vector<std::string> shown = {
                "GameplayUI/PlayerUI/PauseButton", control + "/SkillButtons/HealthUp",
                control + "/SkillButtons/PowerUp", control + "/SkillButtons/Weapon",
                "GameplayUI/PlayerUI/PlayerBar",   "GameplayUI/PlayerUI/EnemyBar",
                "GameplayUI/PlayerUI/LevelBar",    "GameplayUI/ClockArea/ClockBg"};
            if (ui.parts.enemy2HeathBar->activeSelf())
                shown.push_back("GameplayUI/PlayerUI/Enemy2Bar");
            for (size_t i = 0; i < ui.parts.enemys.size(); ++i)
                if (ui.parts.enemys[i]->activeSelf())
                    shown.push_back("GameplayUI/PlayerUI/EnemyRow/" + ui.parts.enemys[i]->name());
            // Where the camera keeps the fighters: the middle of the view (pixels, y down).
            const tw::Rect fighters{phone.size.x * 0.28f, phone.size.y * 0.32f,
                                    phone.size.x * 0.44f, phone.size.y * 0.36f};
            std::vector<tw::Rect> rects;
            for (const std::string& path : shown) {
                const tw::Rect r = ScreenRect(app, path);
                EXPECT_TRUE(Inside(r, safe)) << path << " " << Describe(r);
                EXPECT_FALSE(Overlap(r, fighters)) << path << " " << Describe(r);
                rects.push_back(r);
            }
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << shown[i] << " and " << shown[j];
        }
    }
}

// A phone turned from one landscape to the other moves its camera cut-out to the other side
// while the match runs; the HUD follows on the next frames, through the window's display event.
TEST(GameplayUI, TurningThePhoneMovesTheControlsClearOfTheCutOutOnItsNewSide) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    tw::RenderSystem& render = *app.engine().GetSystem<tw::RenderSystem>();
    static_cast<tw::NullRenderer&>(render.renderer()).SetOutputSize({2400, 1080});
    tw::FakePhoneDisplay phone(tw::DisplayReport{{110, 0, 0, 0}, 2.75f});
    render.SetDisplaySource(phone.Source());
    tw::WindowSystem& window = app.engine().AddSystem(std::make_unique<tw::WindowSystem>(nullptr));
    OpenQuietMatch(app, 1);
    app.Step(2);
    const std::vector<std::string> controls = {
        "GameplayUI/PlayerUI/PlayerBar", "GameplayUI/PlayerUI/EnemyBar",
        "GameplayUI/PlayerUI/PauseButton", "GameplayUI/PlayerUI/LeftControl/Joystick",
        "GameplayUI/PlayerUI/LeftControl/SkillButtons/HealthUp"};
    std::vector<tw::Rect> before;
    for (const std::string& path : controls)
        before.push_back(ScreenRect(app, path));
    EXPECT_TRUE(Inside(before[0], tw::Screen::safeArea())) << Describe(before[0]);

    phone.ReportInsets({0, 110, 0, 0});
    SDL_Event turned{};
    turned.type = SDL_DISPLAYEVENT;
    turned.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    turned.display.data1 = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    window.HandleEvent(turned);
    app.Step(3);
    const tw::Rect safe = tw::Screen::safeArea();
    EXPECT_FLOAT_EQ(safe.x, 0);
    EXPECT_FLOAT_EQ(safe.width, 2400 - 110);
    for (size_t i = 0; i < controls.size(); ++i) {
        const tw::Rect r = ScreenRect(app, controls[i]);
        EXPECT_TRUE(Inside(r, safe)) << controls[i] << " " << Describe(r);
        // Everything keeps its place relative to the safe area, which moved 110 pixels left.
        EXPECT_NEAR(r.x, before[i].x - 110, 0.5f) << controls[i];
        EXPECT_NEAR(r.width, before[i].width, 0.5f) << controls[i];
    }
}

// The pause button keeps 48 dp at the screen's density, also on a phone lower than 360 dp in
// landscape where the canvas alone would make it smaller; it stays clear of the clock and the
// level bar beside it.
TEST(GameplayUI, ThePauseButtonKeeps48DpAtThePhonesDensity) {
    const struct {
        Vec2 size;
        float density;
    } phones[] = {
        {{1706, 960}, 3.f},      // 320 dp high: the lowest landscape Android allows
        {{2400, 1080}, 2.625f},  // 411 dp high
        {{1280, 720}, 1.f},      // a desktop window
        {{2960, 1440}, 4.f},     // 360 dp high at four pixels to the dp
    };
    tw::TestApp app;
    matchtest::StartGameData(app);
    for (const auto& p : phones) {
        SCOPED_TRACE(std::to_string(int(p.size.x)) + "x" + std::to_string(int(p.size.y)) + " at " +
                     std::to_string(p.density));
        tw::RenderSystem& render = *app.engine().GetSystem<tw::RenderSystem>();
        static_cast<tw::NullRenderer&>(render.renderer()).SetOutputSize(p.size);
        tw::FakePhoneDisplay phone(tw::DisplayReport{{}, p.density});
        render.SetDisplaySource(phone.Source());
        OpenQuietMatch(app, 1);
        app.Step(2);
        const tw::Rect pause = ScreenRect(app, "GameplayUI/PlayerUI/PauseButton");
        EXPECT_GE(std::min(pause.width, pause.height), 48 * p.density - 0.5f) << Describe(pause);
        EXPECT_TRUE(Inside(pause, tw::Screen::safeArea())) << Describe(pause);
        for (const char* neighbour :
             {"GameplayUI/ClockArea/ClockBg", "GameplayUI/PlayerUI/LevelBar"}) {
            const tw::Rect r = ScreenRect(app, neighbour);
            EXPECT_FALSE(Overlap(pause, r)) << neighbour << " " << Describe(r);
        }
    }
}

}  // namespace
