// What a new player is told, through the real start-up scene, menus and match: the one-time
// hints of the first match (gone at the first drag, and for good on the next start with the same
// data folder), the red dots that light only for what a tap can do now, TRY only for heroes the
// player lacks, and the gate map's label for a tapped gate.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/ServiceControls.h"
#include "engine/ui/Image.h"
#include "game/combat/GameplayManager.h"
#include "game/data/HeroOffers.h"
#include "game/progression/GateInfoTip.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/FirstRunHints.h"
#include "game/ui/menus/HeroScreen.h"
#include "tests/game/MenuTestRig.h"

namespace {

using menutest::DataFolder;
using menutest::MenuPath;
using menutest::MenuRig;
using UI::FirstRunHints;

constexpr const char* kLeftStick = "GameplayUI/PlayerUI/LeftControl/Joystick";
const std::string kHero = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/";

// From the menu's FIGHT button into the running match; the match's hints, if it has any.
tw::Ref<FirstRunHints> Fight(MenuRig& rig) {
    EXPECT_TRUE(rig.RunToMenu());
    rig.app.RunFor(0.5);
    // The opening ad of a later run, closed as a player does.
    tw::ServiceControls controls(rig.app.engine());
    if (controls.AdShowing()) controls.CloseAdEarly();
    rig.app.Step();
    EXPECT_TRUE(rig.ui.Tap(MenuPath("FightPulse/FightButton"))) << rig.ui.lastError();
    EXPECT_TRUE(rig.app.RunUntil(
        [] {
            return tw::SceneManager::GetActiveScene().name() == "MainGameplay" &&
                   GameplayManager::Instance();
        },
        1200));
    rig.app.Step(2);
    return tw::Ref<FirstRunHints>(tw::FindObjectOfType<FirstRunHints>());
}

TEST(FirstRunHints, ShownOnTheFirstStartGoneAfterTheFirstDragAndOnTheNextStart) {
    DataFolder folder;
    {
        MenuRig rig(folder.Options());
        tw::Ref<FirstRunHints> hints = Fight(rig);
        ASSERT_TRUE(hints);
        EXPECT_TRUE(hints->handShown());
        EXPECT_TRUE(hints->tipShown());
        EXPECT_TRUE(rig.ui.IsTappable(kLeftStick)) << "the hand must not take the stick's touch";

        ASSERT_TRUE(rig.ui.Drag(kLeftStick, {220, 0}, 12)) << rig.ui.lastError();
        rig.app.Step();
        EXPECT_FALSE(hints->handShown());
        EXPECT_TRUE(FirstRunHints::SteerDone());
        EXPECT_TRUE(hints->tipShown()) << "the tip stays its time, drag or not";
        rig.app.RunFor(FirstRunHints::kTipSeconds + 0.1);
        EXPECT_FALSE(hints->tipShown());
        EXPECT_TRUE(FirstRunHints::TipDone());

        // The next match of the same run has nothing left to say.
        rig.app.LoadScene("MainGameplay");
        rig.app.Step(2);
        EXPECT_EQ(tw::FindObjectOfType<FirstRunHints>(), nullptr);
    }
    {
        MenuRig again(folder.Options());
        EXPECT_FALSE(Fight(again)) << "the hints came back on the second start";
    }
}

// A first match left without a drag: the hand waits for the drag in the next match (also after
// a restart), the tip, once seen, does not.
TEST(FirstRunHints, TheHandWaitsForTheFirstDragAcrossMatchesAndStarts) {
    DataFolder folder;
    {
        MenuRig rig(folder.Options());
        ASSERT_TRUE(Fight(rig));
        rig.app.RunFor(FirstRunHints::kTipSeconds + 0.1);
    }
    MenuRig again(folder.Options());
    tw::Ref<FirstRunHints> hints = Fight(again);
    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->handShown());
    EXPECT_FALSE(hints->tipShown());
    // A thumb that rests without moving is no drag.
    again.ui.PointerDown(1, again.ui.ScreenPoint(kLeftStick));
    again.app.Step(3);
    EXPECT_TRUE(hints->handShown());
    again.ui.PointerUp(1, again.ui.ScreenPoint(kLeftStick));
    ASSERT_TRUE(again.ui.Drag(kLeftStick, {0, 200}, 12)) << again.ui.lastError();
    again.app.Step();
    EXPECT_FALSE(hints->handShown());
}

// --- the red dots ---

struct Purse {
    const char* what;
    int gold, gems, videos, playerLevel, heroLevel;
    bool upgradeDot, heroesDot;
};

// Each case as the player would hold it; the dots follow on the reward clock's next frame.
TEST(HeroBadges, LightOnlyWhereATapCanDoSomethingNow) {
    const Purse purses[] = {
        {"a new player", 200, 50, 0, 1, 1, false, false},
        {"gold for the upgrade", 1000, 0, 0, 1, 1, true, true},
        {"one gold short", 999, 0, 0, 1, 1, false, false},
        {"five watched videos", 0, 0, 5, 1, 1, true, true},
        {"a hero at the top, nothing to buy", 99999, 999, 99, 1, 5, false, false},
        {"the second hero's gold at its level", 1000, 0, 0, 2, 5, false, true},
        {"its gold a level too early", 5000, 0, 0, 1, 5, false, false},
        {"a hero for gems", 0, 150, 0, 7, 5, false, true},
        {"a hero for videos", 0, 0, 3, 3, 5, false, true},
    };
    MenuRig rig;
    ASSERT_TRUE(rig.RunToMenu());
    auto lit = [&](const std::string& badge) {
        tw::GameObject* g = rig.Find(MenuPath(badge));
        EXPECT_NE(g, nullptr) << badge;
        return g && g->GetComponent<tw::Image>()->enabled();
    };
    UserDataSave& user = rig.Data().UserData();
    for (const Purse& p : purses) {
        SCOPED_TRACE(p.what);
        user.Gold = p.gold;
        user.Gem = p.gems;
        user.Video = p.videos;
        user.Level = p.playerLevel;
        rig.Data().UserData().GetCurrentHeroInfo()->level = p.heroLevel;
        rig.app.Step();
        EXPECT_EQ(lit("UpgradeButton/Badge"), p.upgradeDot);
        EXPECT_EQ(lit("HeroesButton/Badge"), p.heroesDot);
    }

    // The dot goes with the gold the upgrade spends.
    user = UserDataSave{.Gold = 1000, .UnlockedHeroes = user.UnlockedHeroes};
    rig.Data().UserData().GetCurrentHeroInfo()->level = 1;
    rig.app.Step();
    ASSERT_TRUE(lit("UpgradeButton/Badge"));
    ASSERT_TRUE(rig.ui.Tap(MenuPath("UpgradeButton"))) << rig.ui.lastError();
    rig.app.Step();
    EXPECT_EQ(rig.Data().UserData().GetCurrentHeroInfo()->level, 2);
    EXPECT_FALSE(lit("UpgradeButton/Badge"));
    EXPECT_FALSE(lit("HeroesButton/Badge"));
}

struct HeroScreenRig : MenuRig {
    bool Open() {
        return RunToMenu() && ui.Tap(MenuPath("HeroesButton")) &&
               app.RunUntil(
                   [] {
                       UI::ScreenDefinition* s = UI::ScreenManager::Instance().GetScreenDefinition(
                           UI::ScreenManager::labels::HeroScreen);
                       return s && UI::ScreenManager::Instance().currentScreen() == s;
                   },
                   300);
    }
    bool Shown(const std::string& part) const {
        tw::GameObject* g = Find(kHero + part);
        return g && g->activeInHierarchy();
    }
    static std::string Slot(int id) {
        return "HeroList/Viewport/Content/Hero" + std::to_string(id);
    }
};

TEST(HeroBadges, ASlotsDotFollowsThePurseAndGoesWithThePurchase) {
    HeroScreenRig rig;
    UserDataSave& user = rig.Data().UserData();
    user.Level = 2;
    user.Gold = 999;
    ASSERT_TRUE(rig.Open());
    rig.app.Step();
    EXPECT_FALSE(rig.Shown(HeroScreenRig::Slot(0) + "/Notify"));
    EXPECT_FALSE(rig.Shown(HeroScreenRig::Slot(1) + "/Notify"));
    user.Gold = 1000;  // the upgrade of hero 0 and hero 1 itself
    rig.app.Step();
    EXPECT_TRUE(rig.Shown(HeroScreenRig::Slot(0) + "/Notify"));
    EXPECT_TRUE(rig.Shown(HeroScreenRig::Slot(1) + "/Notify"));

    ASSERT_TRUE(rig.ui.Tap(kHero + HeroScreenRig::Slot(1))) << rig.ui.lastError();
    rig.app.Step();
    ASSERT_TRUE(rig.ui.Tap(kHero + "Selected/UnlockPanel/UnlockButton")) << rig.ui.lastError();
    rig.app.Step();
    ASSERT_TRUE(rig.Data().UserData().CheckHeroUnlocked(1));
    EXPECT_EQ(user.Gold, 0);
    EXPECT_FALSE(rig.Shown(HeroScreenRig::Slot(0) + "/Notify"));
    EXPECT_FALSE(rig.Shown(HeroScreenRig::Slot(1) + "/Notify"));
}

TEST(HeroScreenTry, OfferedOnlyForHeroesThePlayerDoesNotOwn) {
    HeroScreenRig rig;
    tw::ServiceControls controls{rig.app.engine()};
    ASSERT_TRUE(rig.Open());
    rig.app.Step();
    EXPECT_FALSE(rig.Shown("Selected/TryButton")) << "the current hero is owned";
    ASSERT_TRUE(rig.ui.Tap(kHero + HeroScreenRig::Slot(3))) << rig.ui.lastError();
    rig.app.Step();
    EXPECT_TRUE(rig.Shown("Selected/TryButton"));
    ASSERT_TRUE(rig.ui.Tap(kHero + HeroScreenRig::Slot(0))) << rig.ui.lastError();
    rig.app.Step();
    EXPECT_FALSE(rig.Shown("Selected/TryButton"));
    // A stale tap on an owned hero's TRY asks for no video.
    ASSERT_TRUE(
        rig.app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
    rig.Find(kHero + "Selected/TryButton")->SetActive(true);
    ASSERT_TRUE(rig.ui.Tap(kHero + "Selected/TryButton")) << rig.ui.lastError();
    rig.app.Step(2);
    EXPECT_FALSE(controls.AdShowing());
}

// --- the gate map ---

TEST(GateInfo, ATappedGateSaysItsLevelAndEnemyForAWhile) {
    MenuRig rig;
    rig.Data().UserData().CurrentGameLevel = 1;
    ASSERT_TRUE(rig.RunToMenu());
    rig.app.RunFor(1);
    tw::Ref<GateInfoTip> tip(rig.Find(MenuPath("GatePath/GateMap"))->GetComponent<GateInfoTip>());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->shownText(), "");
    ASSERT_TRUE(rig.ui.Tap(MenuPath("GatePath/GateMap/GateCurrent"))) << rig.ui.lastError();
    EXPECT_EQ(tip->shownText(), GateInfoTip::Describe(1));
    EXPECT_EQ(tip->shownText().rfind("Level 1: ", 0), 0u) << tip->shownText();
    ASSERT_TRUE(rig.ui.Tap(MenuPath("GatePath/GateMap/GatePrevious"))) << rig.ui.lastError();
    EXPECT_EQ(tip->shownText(), "The path starts here");
    rig.app.RunFor(GateInfoTip::kShowSeconds + 0.1);
    EXPECT_EQ(tip->shownText(), "");
    EXPECT_TRUE(rig.ui.IsTappable(MenuPath("FightPulse/FightButton")));
}

}  // namespace
