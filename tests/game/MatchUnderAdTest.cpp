// A full-screen ad in front of a match stops it as a phone does when the ad's activity covers the
// game, and the back key goes to the topmost thing: the ad, then a popup, then the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/GameplayManager.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"
#include "game/progression/GameScenes.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"

namespace {

using Label = UI::PopupManager::labels;

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

UI::PopupManager& Popups() {
    return UI::PopupManager::Instance();
}

class MatchUnderAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Interstitials as phones show them: the close button works after a few seconds.
        controls.ads().config().defaults.closeAfter = 3;
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        ASSERT_TRUE(
            app.RunUntil([] { return ActiveScene() == "MainMenu" && Popups().ready(); }, 3000));
        app.Step();
        Realtime(1.0);  // the interstitials load
        controls.FinishAdLoads();
        app.Step(2);
    }
    void TearDown() override {
        if (controls.AdShowing()) controls.CloseAdEarly();
    }
    void GoToMatch() {
        app.LoadScene("MainGameplay");
        app.Step(2);
        ASSERT_TRUE(GameplayUI::Instance());
        ASSERT_TRUE(GameplayManager::Instance());
    }
    void Realtime(double seconds) {
        const double until = tw::Time::unscaledTime() + seconds;
        app.RunUntil([until] { return tw::Time::unscaledTime() >= until; }, 1000);
    }
    void ShowInterstitial() {
        ASSERT_TRUE(QuillManager::Instance()->ShowPopupInGame([] {}));
        app.Step(2);
        ASSERT_TRUE(controls.AdShowing());
    }
    static int PlayerHealth() {
        tw::GameObject* player = GameplayManager::Instance()->Player.Get();
        return player ? player->GetComponent<CharacterManager>()->health : -1;
    }
    static tw::Vec2 EnemyPlace() {
        tw::GameObject* enemy = GameplayManager::Instance()->Enemy_1.Get();
        return enemy ? enemy->transform().position() : tw::Vec2{};
    }

    tw::TestApp app;
    tw::UiTestDriver ui{app};
    tw::ServiceControls controls{app.engine()};
};

TEST_F(MatchUnderAdTest, AnAdStopsTheClockTheFightAndTheHealthUntilItCloses) {
    GoToMatch();
    Realtime(1.0);
    const float clock = GameplayUI::Instance()->timeCount;
    EXPECT_GT(clock, 0.5f);
    ShowInterstitial();
    const float clockUnder = GameplayUI::Instance()->timeCount;
    const int health = PlayerHealth();
    const tw::Vec2 enemy = EnemyPlace();
    const double gameTime = tw::Time::time();
    // An enemy that would reach the player in this time does not: nothing moves behind the ad.
    Realtime(4.0);
    EXPECT_FLOAT_EQ(GameplayUI::Instance()->timeCount, clockUnder);
    EXPECT_EQ(PlayerHealth(), health);
    EXPECT_EQ(EnemyPlace(), enemy);
    EXPECT_DOUBLE_EQ(tw::Time::time(), gameTime);
    EXPECT_EQ(tw::Time::timeScale(), 0.f);

    controls.CloseAdEarly();
    app.Step(2);
    Realtime(0.5);
    EXPECT_EQ(tw::Time::timeScale(), 1.f) << "the match goes on after the ad";
    EXPECT_GT(GameplayUI::Instance()->timeCount, clockUnder + 0.3f);
}

TEST_F(MatchUnderAdTest, BackWithAnAdUpGoesToTheAdNeverToAPopupBehindIt) {
    struct Case {
        const char* scene;
        Label behind;  // what the back key opens when nothing covers the screen
    };
    for (const Case& c :
         {Case{"MainGameplay", Label::PausePopup}, Case{"MainMenu", Label::ExitGameConfirmPopup}}) {
        SCOPED_TRACE(c.scene);
        if (std::string(c.scene) == "MainGameplay") {
            GoToMatch();
        } else {
            app.LoadScene(c.scene);
            app.Step(2);
        }
        Realtime(1.0);
        controls.FinishAdLoads();
        app.Step(2);
        ShowInterstitial();
        // The interstitial's close button does not work yet: back does nothing at all.
        ui.PressKey(tw::KeyCode::Escape);
        Realtime(0.3);
        EXPECT_TRUE(controls.AdShowing());
        EXPECT_TRUE(Popups().PopupIdStack().empty());
        // Once the ad shows its close button, back closes the ad and only the ad.
        Realtime(6.0);
        ui.PressKey(tw::KeyCode::Escape);
        Realtime(0.3);
        EXPECT_FALSE(controls.AdShowing());
        EXPECT_TRUE(Popups().PopupIdStack().empty());
        EXPECT_EQ(tw::Time::timeScale(), 1.f);
        // With nothing in front, back reaches the screen again.
        ui.PressKey(tw::KeyCode::Escape);
        EXPECT_TRUE(app.RunUntil([&] { return Popups().IsOpen(c.behind); }, 60));
        Realtime(0.5);
        if (controls.AdShowing()) controls.CloseAdEarly();  // the menu's exit interstitial
        Popups().CloseAllPopup();
        app.Step(5);
    }
}

}  // namespace

// The try-out of a locked hero, through the heroes screen's video, to the end of its match: the
// interstitial over the unlock offer is closed with a double tap, as a player's thumb often
// does. The second tap lands on the offer's dimmer; the offer is the only way out of the
// try-out, so it stays, and its way back still leads to the menu.
TEST_F(MatchUnderAdTest, ADoubleTapOnTheAdsCloseLeavesTheTryOutsUnlockOfferOnScreen) {
    // The menu again, with its screens this time.
    app.LoadScene("MainMenu");
    app.Step(2);
    ASSERT_TRUE(app.RunUntil([] { return ActiveScene() == "MainMenu" && Popups().ready(); }, 600));
    if (controls.AdShowing()) controls.CloseAdEarly();
    const std::string hero = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/";
    const std::string heroes = "ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/HeroesButton";
    ASSERT_TRUE(app.RunUntil([&] { return ui.IsTappable(heroes); }, 600)) << ui.lastError();
    ASSERT_TRUE(ui.Tap(heroes)) << ui.lastError();
    const std::string slot = hero + "HeroList/Viewport/Content/Hero1";
    ASSERT_TRUE(app.RunUntil([&] { return ui.IsTappable(slot); }, 300));
    ASSERT_TRUE(ui.Tap(slot)) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
    ASSERT_TRUE(app.RunUntil([&] { return ui.IsTappable(hero + "Selected/TryButton"); }, 300));
    ASSERT_TRUE(ui.Tap(hero + "Selected/TryButton")) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 60)) << "no video";
    controls.WatchRewardedAdToEnd(false);
    app.Step(2);
    ASSERT_TRUE(ui.Tap("ServiceOverlay/Ad/Close")) << ui.lastError();
    ASSERT_TRUE(app.RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600));
    app.Step(2);
    ASSERT_NE(GameplayManager::Instance(), nullptr);
    ASSERT_TRUE(DataGameManager::Instance().RuntimeData().IsTryGame);

    // The tried hero loses at once; the match ends as a knock-out ends it.
    tw::GameObject* player = GameplayManager::Instance()->Player.Get();
    ASSERT_NE(player, nullptr);
    player->GetComponent<CharacterManager>()->AddDamage(1'000'000);
    ASSERT_TRUE(app.RunUntil([] { return Popups().IsOpen(Label::UnlockHeroPopup); }, 600));
    ASSERT_TRUE(controls.AdShowing()) << "the interstitial after the match";
    Realtime(3.5);  // until its close button works

    const std::string close = "ServiceOverlay/Ad/Close";
    ASSERT_TRUE(ui.IsTappable(close)) << ui.lastError();
    const tw::Vec2 at = ui.ScreenPoint(close);
    ui.TapAt(at);
    ui.TapAt(at);  // the thumb's second tap, on what the closed ad uncovered
    app.Step(2);
    EXPECT_FALSE(controls.AdShowing());
    EXPECT_EQ(ActiveScene(), "MainGameplay");
    EXPECT_TRUE(Popups().IsOpen(Label::UnlockHeroPopup)) << "the try-out's only way out";
    const std::string back = "PopupCanvas/PopupParent/UnlockHeroPopup/Panel/NoButton";
    ASSERT_TRUE(ui.Tap(back)) << ui.lastError();
    EXPECT_TRUE(app.RunUntil([] { return ActiveScene() == "MainMenu" && Popups().ready(); }, 900));
}
