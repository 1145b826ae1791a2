// The main menu, played from the real start-up scene: the upgrade for gold (or the missing-gold
// popup), the maximum level, the gate path stepping after a won match, the opening ad of a run,
// and the hero model re-used from the pool.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/ServiceControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/HeroOffers.h"
#include "game/progression/LoadingBar.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AdsManger.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/RunStatics.h"
#include "tests/game/MenuTestRig.h"
#include "tests/game/UiFrameworkFixtures.h"

namespace {

using menutest::MenuPath;
using menutest::MenuRig;

std::string TextAt(MenuRig& rig, const std::string& path) {
    tw::GameObject* g = rig.Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->GetComponent<tw::Text>()->text() : std::string();
}

TEST(MainMenuTest, TheUpgradeTakesGoldOrAsksTheMissingGoldPopupForThePrice) {
    MenuRig rig;
    uitest::Journal journal;
    uitest::RegisterPopup(journal, uitest::PopupLabel::MissingGoldPopup, 0);
    DataGameManager& data = rig.Data();
    ASSERT_EQ(data.UserData().GetCurrentHeroInfo()->level, 1);
    data.UserData().Gold = 999;
    ASSERT_TRUE(rig.RunToMenu());
    EXPECT_EQ(TextAt(rig, MenuPath("UpgradeButton/Caption")), "UPGRADE LV2");
    EXPECT_EQ(TextAt(rig, MenuPath("UpgradeButton/Price")), "1000");

    ASSERT_TRUE(rig.ui.Tap(MenuPath("UpgradeButton"))) << rig.ui.lastError();
    auto* popup = dynamic_cast<uitest::TestPopup*>(
        UI::PopupManager::Instance().GetPopupDefinition(uitest::PopupLabel::MissingGoldPopup));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->data.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(popup->data[0]), 1000);
    EXPECT_EQ(data.UserData().GetCurrentHeroInfo()->level, 1);
    EXPECT_EQ(data.UserData().Gold, 999);
    rig.app.RunFor(0.5);
    ASSERT_TRUE(UI::PopupManager::Instance().IsOpen(uitest::PopupLabel::MissingGoldPopup));
    UI::PopupManager::Instance().CloseAllPopup();
    rig.app.RunFor(0.5);

    data.UserData().Gold = 1000;
    ASSERT_TRUE(rig.ui.Tap(MenuPath("UpgradeButton"))) << rig.ui.lastError();
    rig.app.RunFor(0.5);  // the gold counts down
    const HeroesDataSave* hero = data.UserData().GetCurrentHeroInfo();
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->attack, data.GetCurrentHeroData(2)->attack);
    EXPECT_EQ(hero->health, data.GetCurrentHeroData(2)->health);
    EXPECT_EQ(data.UserData().Gold, 0);
    EXPECT_EQ(TextAt(rig, MenuPath("TopBar/Gold/Value")), "0");
    EXPECT_EQ(TextAt(rig, MenuPath("UpgradeButton/Caption")), "UPGRADE LV3");
    EXPECT_EQ(TextAt(rig, MenuPath("UpgradeButton/Price")), "3000");
    EXPECT_EQ(TextAt(rig, MenuPath("Stats/Attack/Value")), std::to_string(hero->attack));
    // Saved: the stored record already holds the new level.
    EXPECT_NE(tw::PlayerPrefs::GetString("USER_DATA").find("\"level\":2"), std::string::npos);
}

TEST(MainMenuTest, TheMissingGoldPopupPaysTheRestInGemsAndTheMenuRaisesTheHero) {
    MenuRig rig;
    DataGameManager& data = rig.Data();
    data.UserData().Gold = 960;  // 40 short of 1000: one gem
    data.UserData().Gem = 5;
    ASSERT_TRUE(rig.RunToMenu());
    const std::string popup = "PopupCanvas/PopupParent/MissingGoldPopup/Panel/";

    ASSERT_TRUE(rig.ui.Tap(MenuPath("UpgradeButton"))) << rig.ui.lastError();
    rig.app.RunFor(0.5);
    ASSERT_TRUE(UI::PopupManager::Instance().IsOpen(uitest::PopupLabel::MissingGoldPopup));
    ASSERT_TRUE(rig.ui.Tap(popup + "CloseButton")) << rig.ui.lastError();
    rig.app.RunFor(0.5);
    EXPECT_EQ(data.UserData().GetCurrentHeroInfo()->level, 1);  // closed: no answer

    ASSERT_TRUE(rig.ui.Tap(MenuPath("UpgradeButton"))) << rig.ui.lastError();
    rig.app.RunFor(0.5);
    ASSERT_TRUE(rig.ui.Tap(popup + "TransferButton")) << rig.ui.lastError();
    rig.app.RunFor(0.5);
    EXPECT_FALSE(UI::PopupManager::Instance().IsOpen(uitest::PopupLabel::MissingGoldPopup));
    EXPECT_EQ(data.UserData().Gold, 0);
    EXPECT_EQ(data.UserData().Gem, 4);
    const HeroesDataSave* hero = data.UserData().GetCurrentHeroInfo();
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->attack, data.GetCurrentHeroData(2)->attack);
    EXPECT_EQ(TextAt(rig, MenuPath("UpgradeButton/Caption")), "UPGRADE LV3");
    EXPECT_NE(tw::PlayerPrefs::GetString("USER_DATA").find("\"level\":2"), std::string::npos);
}

TEST(MainMenuTest, AHeroAtTheTopLevelShowsTheMaxLevelButtonAndCannotBeRaised) {
    MenuRig rig;
    DataGameManager& data = rig.Data();
    data.UserData().GetCurrentHeroInfo()->level = 5;
    data.UserData().Gold = 100000;
    ASSERT_TRUE(rig.RunToMenu());
    EXPECT_FALSE(rig.Find(MenuPath("UpgradeButton"))->activeSelf());
    EXPECT_TRUE(rig.Find(MenuPath("MaxLevelButton"))->activeSelf());
    rig.Menu()->OnClickUpgrade();  // a stale press
    EXPECT_EQ(data.UserData().GetCurrentHeroInfo()->level, 5);
    EXPECT_EQ(data.UserData().Gold, 100000);
}

TEST(MainMenuTest, AfterAWonLevelThePathShowsTheOldGateThenStepsHalfASecondLater) {
    MenuRig rig;
    DataGameManager& data = rig.Data();
    data.UserData().CurrentGameLevel = 7;
    ASSERT_TRUE(rig.RunToMenu());
    auto shown = [&](size_t slot) { return rig.Menu()->gateManager->GateLevel(slot); };
    // Where the middle gate stands: it leaves its place only when the path steps.
    auto middleX = [&] {
        return rig.Menu()->gateManager->gates[1].Obj->transform().localPosition().x;
    };
    EXPECT_EQ(shown(1), 7);
    EXPECT_EQ(TextAt(rig, MenuPath("GatePath/GateMap/GateCurrent/Level")), "7");

    data.UserData().CurrentGameLevel = 8;  // the match was won
    rig.app.LoadScene("MainMenu");
    ASSERT_TRUE(rig.RunToMenu());
    EXPECT_EQ(shown(1), 7);
    const float rest = middleX();
    rig.app.RunFor(0.4);
    EXPECT_EQ(shown(1), 7);
    EXPECT_FLOAT_EQ(middleX(), rest);
    rig.app.RunFor(0.15);  // past the half second: the step has begun
    EXPECT_LT(middleX(), rest);
    rig.app.RunFor(0.5);  // the slide has settled
    EXPECT_EQ(shown(1), 8);
    EXPECT_EQ(shown(2), 7);  // previous
    EXPECT_EQ(shown(0), 9);  // next

    // A visit without a change leaves the path still.
    rig.app.LoadScene("MainMenu");
    ASSERT_TRUE(rig.RunToMenu());
    rig.app.RunFor(1);
    EXPECT_EQ(shown(1), 8);
}

// The menu's badges are lit by the reward clock of the running game, not by hand.
TEST(MainMenuTest, TheRewardClockLightsAndClearsTheMenusBadges) {
    MenuRig rig;
    DataGameManager& data = rig.Data();
    ASSERT_TRUE(rig.RunToMenu());
    rig.app.Step(2);
    auto lit = [&](const std::string& badge) {
        tw::GameObject* g = rig.Find(MenuPath(badge));
        EXPECT_NE(g, nullptr) << badge;
        return g && g->GetComponent<tw::Image>()->enabled();
    };
    auto readyLook = [&](const std::string& button) {
        return rig.Find(MenuPath(button + "/Look/Ready"))->activeSelf() &&
               !rig.Find(MenuPath(button + "/Look/Idle"))->activeSelf();
    };
    UI::TimeRewardCore* clock = UI::TimeRewardCore::InstanceIfExists();
    ASSERT_NE(clock, nullptr);

    // A new player with the gold of the first upgrade: today's daily reward waits, the first
    // play-time period has just begun, and the hero's next level is paid.
    data.UserData().Gold = HeroOffers::UpgradeGold(1);
    rig.app.Step();
    EXPECT_TRUE(lit("DailyRewardButton/Look/Badge"));
    EXPECT_TRUE(readyLook("DailyRewardButton"));
    EXPECT_FALSE(lit("FreeGemButton/Look/Badge"));
    EXPECT_FALSE(readyLook("FreeGemButton"));
    EXPECT_TRUE(lit("UpgradeButton/Badge"));

    clock->SetDailyReward();                                       // today's reward claimed
    tw::PlayerPrefs::DeleteKey(UI::KeySaveTime::TR_LAST_CLAIMED);  // the period is over
    data.UserData().GetCurrentHeroInfo()->level = 5;               // at the top
    rig.app.Step();
    EXPECT_FALSE(lit("DailyRewardButton/Look/Badge"));
    EXPECT_FALSE(readyLook("DailyRewardButton"));
    EXPECT_TRUE(lit("FreeGemButton/Look/Badge"));
    EXPECT_TRUE(readyLook("FreeGemButton"));
    EXPECT_FALSE(lit("UpgradeButton/Badge"));
}

TEST(MainMenuTest, TheOpeningAdIsNeverAskedInTheFirstRunAndOnceInLaterRuns) {
    menutest::DataFolder folder;
    {
        MenuRig first(folder.Options());
        // Videos the player chose to watch: the start-of-run decision resets the count.
        AdsManger::Instance().AddCountClickVideo();
        AdsManger::Instance().AddCountClickVideo();
        ASSERT_TRUE(first.RunToMenu());
        EXPECT_EQ(tw::PlayerPrefs::GetInt(UI::MainMenuScreen::FIRST_PLAY_GAME), 1);
        EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 2);  // not asked
        first.app.Step();
    }
    MenuRig second(folder.Options());
    ASSERT_EQ(AdsManger::Instance().CountClickVideo(), 2);  // kept across the restart
    // An opening ad in front of the start stops the game until it is closed, as on a phone.
    tw::ServiceControls controls(second.app.engine());
    ASSERT_TRUE(
        second.app.RunUntil([&] { return second.MenuShown() || controls.AdShowing(); }, 1200));
    if (controls.AdShowing()) controls.CloseAdEarly();
    ASSERT_TRUE(second.RunToMenu());
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 0);  // asked
    AdsManger::Instance().AddCountClickVideo();
    second.app.LoadScene("MainMenu");
    ASSERT_TRUE(second.RunToMenu());
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 1);  // not asked again in this run
}

TEST(MainMenuTest, TheHeroModelComesBackFromThePoolAndSlidesInFromTheLeft) {
    MenuRig rig;
    uitest::Journal journal;
    uitest::RegisterScreen(journal, uitest::ScreenLabel::HeroScreen);
    ASSERT_TRUE(rig.RunToMenu());
    UI::MainMenuScreen* menu = rig.Menu();
    const tw::Ref<tw::GameObject> model = menu->currentHero;
    ASSERT_TRUE(model);
    rig.app.RunFor(0.3);
    EXPECT_FLOAT_EQ(model->transform().localPosition().x, 0);

    ASSERT_TRUE(rig.ui.Tap(MenuPath("HeroesButton"))) << rig.ui.lastError();
    rig.app.RunFor(0.1);
    EXPECT_FALSE(model->activeSelf());  // parked
    EXPECT_FALSE(menu->currentHero);

    UI::ScreenManager& screens = UI::ScreenManager::Instance();
    screens.SetScreen(UI::ScreenManager::labels::MainMenuScreen, false);
    menu->SetIsCompleted(true);
    ASSERT_TRUE(rig.RunToMenu());
    EXPECT_EQ(menu->currentHero, model);  // the same object, not a new one
    EXPECT_TRUE(model->activeSelf());
    // Shown in the frame the screen completed, one frame into its slide from the far left.
    EXPECT_LT(model->transform().localPosition().x, UI::MainMenuScreen::kHeroStartX * 0.8f);
    rig.app.RunFor(0.1);
    const float halfway = model->transform().localPosition().x;
    EXPECT_GT(halfway, UI::MainMenuScreen::kHeroStartX);
    EXPECT_LT(halfway, 0);
    rig.app.RunFor(0.2);
    EXPECT_FLOAT_EQ(model->transform().localPosition().x, 0);
}

TEST(MainMenuTest, TheFightButtonLeadsThroughTheLoadingSceneToTheMatch) {
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    rig.Data().RuntimeData().IsTryGame = true;
    ASSERT_TRUE(rig.ui.Tap(MenuPath("FightPulse/FightButton"))) << rig.ui.lastError();
    EXPECT_EQ(tw::SceneManager::GetActiveScene().name(), "LoadingScene");
    EXPECT_EQ(LoadingBar::toSceneName, "MainGameplay");
    EXPECT_FALSE(rig.Data().RuntimeData().IsTryGame);
    ResetRunStatics();
}

}  // namespace
