// Whole matches of game level 1 played as a player plays them: into the match from the menu's
// fight button through the loading scene, then a finger on the joystick steering at the enemy
// (or no finger at all), to the end-of-match popup.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/UiTestDriver.h"
#include "game/combat/MatchTimeScale.h"
#include "game/combat/PilotSteering.h"
#include "game/progression/StartGameBar.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using tw::Vec2;

constexpr int kMaxFrames = 90 * 60;  // a minute and a half of game time

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

// From the start-up scene to the first frame of the match, through the menu's fight button.
GameplayManager* EnterMatchFromTheMenu(tw::TestApp& app, tw::UiTestDriver& ui) {
    DataGameManager& data = matchtest::StartGameData(app);
    app.RunFor(StartGameBar::kHoldSeconds + 0.5);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_EQ(data.UserData().CurrentGameLevel, 1);
    EXPECT_TRUE(ui.Tap("ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/FightPulse/FightButton"))
        << ui.lastError();
    EXPECT_TRUE(app.RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600));
    app.Step();
    return GameplayManager::Instance();
}

class ScriptedFight : public ::testing::Test {
protected:
    tw::TestApp app;
    tw::UiTestDriver ui{app};
    matchtest::EndPopups popups;
};

TEST_F(ScriptedFight, AFingerSteeringAtTheEnemyWinsLevelOne) {
    GameplayManager* match = EnterMatchFromTheMenu(app, ui);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(match->Player);
    ASSERT_TRUE(match->Enemy_1);
    const Vec2 press = ui.ScreenPoint("GameplayUI/PlayerUI/LeftControl/Joystick");
    ui.PointerDown(1, press);
    int frames = 0;
    for (; frames < kMaxFrames && !GameplayManager::EndGame; ++frames) {
        GameplayManager* m = GameplayManager::Instance();
        ASSERT_NE(m, nullptr);
        // A player's eye: at the enemy, round the saw.
        const Vec2 dir = PilotSteering::Direction(*m);
        // Screen y grows downwards.
        ui.PointerMove(1, press + Vec2{dir.x * 120, -dir.y * 120});
    }
    ui.PointerUp(1, press);
    ASSERT_TRUE(GameplayManager::EndGame) << "no end after " << frames << " frames";
    app.Step(3);  // the popup shows once its content is declared complete
    EXPECT_TRUE(GameplayManager::Instance()->Won());
    EXPECT_TRUE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::EndGamePopup));
    EXPECT_EQ(matchtest::EndPopups::WinFlag(), std::optional<bool>(true));
    EXPECT_FALSE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::UnlockHeroPopup));
}

TEST_F(ScriptedFight, StandingStillLosesLevelOne) {
    GameplayManager* match = EnterMatchFromTheMenu(app, ui);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(app.RunUntil([] { return GameplayManager::EndGame; }, kMaxFrames));
    app.Step(3);
    EXPECT_FALSE(GameplayManager::Instance()->Won());
    EXPECT_TRUE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::EndGamePopup));
    EXPECT_EQ(matchtest::EndPopups::WinFlag(), std::optional<bool>(false));
}

TEST_F(ScriptedFight, ATryOutEndsInTheUnlockHeroPopup) {
    DataGameManager& data = matchtest::StartGameData(app);
    data.RuntimeData().IsTryGame = true;
    data.RuntimeData().tryHeroID = 3;
    data.RuntimeData().tryEnemyID = 2;
    GameplayManager& match = matchtest::OpenMatch(app, 9);
    EXPECT_EQ(match.TurnType, EnemyTurnType::OnePerTurn);
    EXPECT_EQ(match.CurrentEnemyCount, 1);
    ASSERT_TRUE(match.Enemy_1);
    match.CheckEndGame(*match.Player.Get());
    app.RunFor(GameplayManager::kKnockOutSeconds + kHitStopSeconds + 0.1);
    data.RuntimeData().IsTryGame = false;
    EXPECT_TRUE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::UnlockHeroPopup));
    EXPECT_FALSE(matchtest::EndPopups::IsOpen(matchtest::PopupLabel::EndGamePopup));
}

}  // namespace
