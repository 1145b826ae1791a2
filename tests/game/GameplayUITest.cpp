// The match HUD as the match drives it: percentages and the clock's text, the trailing health
// bar, the portrait row of a three-enemy level and the edge marks.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/MatchTestUtil.h"

namespace {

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
    EXPECT_EQ(ui.playerPercentText->text(), "73%");
    EXPECT_FLOAT_EQ(ui.playerFillBgMain->transform().localScale().x, 0.73f);
    app.RunFor(0.9);
    EXPECT_FLOAT_EQ(ui.playerFillBg->transform().localScale().x, 1.f) << "held for a second";
    app.RunFor(1.0);
    EXPECT_NEAR(ui.playerFillBg->transform().localScale().x, 0.73f, 0.01f);
}

TEST(GameplayUI, ThreeEnemiesShowThreePortraitsAndTheRowTurnsOncePerKnockOut) {
    tw::TestApp app;
    matchtest::StartGameData(app);
    matchtest::OpenMatch(app, 9);
    GameplayUI& ui = *GameplayUI::Instance();
    ASSERT_EQ(ui.enemys.size(), 3u);
    const float scales[] = {1, 0.8f, 0.6f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ui.enemys[i]->transform().localScale().x, scales[i]);
    const tw::Ref<tw::GameObject> first = ui.enemys[0];
    ui.NextHero();
    ui.NextHero();  // within 0.25 s: ignored
    app.RunFor(0.4);
    EXPECT_EQ(ui.enemys[2].Get(), first.Get()) << "the beaten one goes to the end";
    EXPECT_FLOAT_EQ(ui.enemys[0]->transform().localScale().x, 1.f);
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
    EXPECT_TRUE(ui.iconEnermy1->activeSelf());
    EXPECT_FALSE(ui.iconEnermy2->activeSelf()) << "one enemy only";
    ui.OnEnableIconEnermy1(false, 0, 0);
    EXPECT_FALSE(ui.iconEnermy1->activeSelf());
}

}  // namespace
