// The hero screen, opened from the main menu of the real start-up scene and played with taps:
// what a locked hero asks for, unlocking for videos, upgrading to the top, the model on show and
// the weapons in its hands.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/ServiceControls.h"
#include "engine/ui/Text.h"
#include "game/services/QuillManager.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/HeroSlot.h"
#include "tests/game/MenuTestRig.h"
#include "tests/game/ScreenRects.h"

namespace {

using menutest::MenuPath;
using menutest::MenuRig;

// Drives the hero screen through the same taps a player makes, then checks both the player's
// record and what is on screen. Most tests first write level, gold, gems or videos into the
// record, then call Open, which has to succeed before any path below this prefix is tapped. The
// fixture's helpers look objects up by path on every call, so they follow panels and models as
// these change. Tap also runs a frame, so a check placed after it sees the tap's effect. The
// prefix ends in a slash because part names are appended to it directly.
const std::string kHero = "ScreenCanvas/ScreenParent/HeroScreen/SafeArea/";

// Gives a full path, ready for Tap: Slot(2) ends in "Content/Hero2". Shown and Text add the prefix
// themselves, so they take the part below it instead.
std::string Slot(int id) {
    return kHero + "HeroList/Viewport/Content/Hero" + std::to_string(id);
}

struct HeroScreenTest : ::testing::Test {
    MenuRig rig;
    // Has to stay below rig: members are built in declaration order, and this one takes the engine
    // from the rig's app.
    tw::ServiceControls controls{rig.app.engine()};

    // Null when no such screen is registered or it has another type, so callers that dereference
    // it rely on Open having succeeded.
    UI::HeroScreen* Screen() const {
        return dynamic_cast<UI::HeroScreen*>(UI::ScreenManager::Instance().GetScreenDefinition(
            UI::ScreenManager::labels::HeroScreen));
    }
    // Record changes meant to be there when the screen first draws go before this call. It returns
    // false as soon as the menu, the tap or the wait for the screen fails.
    bool Open() {
        if (!rig.RunToMenu()) return false;
        if (!rig.ui.Tap(MenuPath("HeroesButton"))) return false;
        return rig.app.RunUntil(
            [this] {
                // Screen() is tested first because two nulls would compare equal and end the wait
                // with no screen open.
                return Screen() && UI::ScreenManager::Instance().currentScreen() == Screen();
            },
            300);
    }
    // A path that finds nothing counts as not shown. After renaming a part, update the
    // EXPECT_FALSE checks by hand, since they would go on passing with the old name.
    bool Shown(const std::string& part) const {
        tw::GameObject* g = rig.Find(kHero + part);
        return g && g->activeInHierarchy();
    }
    // A missing object yields a marker holding its path, so the failed comparison names what was
    // not found. An object that is found must carry a Text component.
    std::string Text(const std::string& part) const {
        tw::GameObject* g = rig.Find(kHero + part);
        return g ? g->GetComponent<tw::Text>()->text() : "<missing " + part + ">";
    }
    // Takes a full path. A failed tap is recorded here with the rig's reason, and the result lets
    // callers stop with ASSERT_TRUE.
    bool Tap(const std::string& path) {
        const bool ok = rig.ui.Tap(path);
        EXPECT_TRUE(ok) << rig.ui.lastError();
        rig.app.Step();
        return ok;
    }
    // Shows the rewarded video the last tap asked for and watches it to the end.
    bool WatchVideo() {
        if (!controls.AdShowing()) return false;
        controls.WatchRewardedAdToEnd();
        rig.app.Step(2);
        return true;
    }
    bool VideosLoaded() {
        return rig.app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); },
                                600);
    }
};

TEST_F(HeroScreenTest, AHeroAboveThePlayersLevelShowsTheLevelItNeedsAndNoPanel) {
    rig.Data().UserData().Level = 8;
    ASSERT_TRUE(Open());
    const int needs = rig.Data().GetHeroShopDataWithID(6)->level_unlock;
    // Guards the case against changes in the shop table: if hero 6 needed level 8 or less, the tap
    // would no longer meet a locked hero.
    ASSERT_GT(needs, 8);
    ASSERT_TRUE(Tap(Slot(6)));
    EXPECT_EQ(Text("Selected/Message"),
              "You need level <color=red>" + std::to_string(needs) + "</color> to unlock!");
    EXPECT_TRUE(Shown("Selected/Message"));
    EXPECT_FALSE(Shown("Selected/UnlockPanel"));
    EXPECT_FALSE(Shown("Selected/UpgradePanel"));
    EXPECT_EQ(rig.Data().UserData().CurrentHeroID, 0);  // a locked hero is only looked at
}

TEST_F(HeroScreenTest, AHeroSoldForVideosCountsTheWatchedOnesAndUnlocksWhenPaid) {
    const int price = rig.Data().GetHeroShopDataWithID(2)->buy_video;
    // Pinned because the texts below spell out "2/3" and "3/3".
    ASSERT_EQ(price, 3);
    rig.Data().UserData().Level = 3;
    // One video short of the price, so a single watched ad takes the count from 2 to 3.
    rig.Data().UserData().Video = 2;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(VideosLoaded());
    ASSERT_TRUE(Tap(Slot(2)));
    EXPECT_TRUE(Shown("Selected/UnlockPanel"));
    EXPECT_EQ(Text("Selected/UnlockPanel/UnlockButton/Price"), "2/3");
    EXPECT_EQ(Text("Selected/UnlockPanel/UnlockButton/Caption"), "WATCH");

    ASSERT_TRUE(Tap(kHero + "Selected/UnlockPanel/UnlockButton"));
    ASSERT_TRUE(WatchVideo());
    EXPECT_EQ(rig.Data().UserData().Video, 3);
    EXPECT_EQ(Text("Selected/UnlockPanel/UnlockButton/Price"), "3/3");
    EXPECT_EQ(Text("Selected/UnlockPanel/UnlockButton/Caption"), "UNLOCK");
    // Reaching the price does not unlock by itself; the same button has to be tapped once more to
    // pay.
    EXPECT_FALSE(rig.Data().UserData().CheckHeroUnlocked(2));

    ASSERT_TRUE(Tap(kHero + "Selected/UnlockPanel/UnlockButton"));
    EXPECT_FALSE(controls.AdShowing());
    EXPECT_TRUE(rig.Data().UserData().CheckHeroUnlocked(2));
    // Unlocking spends the videos: 3 - 3 = 0.
    EXPECT_EQ(rig.Data().UserData().Video, 0);
    EXPECT_EQ(rig.Data().UserData().CurrentHeroID, 2);
    EXPECT_FALSE(Shown("Selected/UnlockPanel"));
    EXPECT_FALSE(Shown("HeroList/Viewport/Content/Hero2/Lock"));
}

TEST_F(HeroScreenTest, TheLastUpgradeShowsTheTopLevelMessageAndHidesTheSlotsBadge) {
    rig.Data().UserData().GetCurrentHeroInfo()->level = 4;
    // Exactly the price of the step from level 4 to 5, so the purchase leaves 0 gold.
    rig.Data().UserData().Gold = 7000;
    ASSERT_TRUE(Open());
    rig.app.RunFor(0.1);
    ASSERT_TRUE(Shown("Selected/UpgradePanel"));
    EXPECT_EQ(Text("Selected/UpgradePanel/GoldUpgradeButton/Caption"), "UPGRADE LV5");
    EXPECT_EQ(Text("Selected/UpgradePanel/GoldUpgradeButton/Price"), "7000");
    EXPECT_TRUE(Shown("HeroList/Viewport/Content/Hero0/Notify"));

    ASSERT_TRUE(Tap(kHero + "Selected/UpgradePanel/GoldUpgradeButton"));
    rig.app.RunFor(1);
    EXPECT_EQ(rig.Data().UserData().GetCurrentHeroInfo()->level, 5);
    EXPECT_EQ(rig.Data().UserData().Gold, 0);
    EXPECT_EQ(Text("Selected/Message"), "Your hero has reached the maximum level!");
    EXPECT_TRUE(Shown("Selected/Message"));
    EXPECT_FALSE(Shown("Selected/UpgradePanel"));
    EXPECT_FALSE(Shown("HeroList/Viewport/Content/Hero0/Notify"));
    EXPECT_EQ(Text("Selected/Level"), "LEVEL 5");
}

TEST_F(HeroScreenTest, MissingGoldSendsAPlayerShortOfGemsToTheShopAndBackHereOrPaysInGems) {
    rig.Data().UserData().Gold = 960;  // 40 short of the first upgrade
    rig.Data().UserData().Gem = 0;
    ASSERT_TRUE(Open());
    rig.app.RunFor(0.1);
    // The popup sits under its own canvas, so its path does not start with the hero screen's
    // prefix.
    const std::string popup = "PopupCanvas/PopupParent/MissingGoldPopup/Panel/";
    UI::ScreenManager& screens = UI::ScreenManager::Instance();

    ASSERT_TRUE(Tap(kHero + "Selected/UpgradePanel/GoldUpgradeButton"));
    rig.app.RunFor(0.5);
    ASSERT_TRUE(Tap(popup + "TransferButton"));
    ASSERT_TRUE(rig.app.RunUntil(
        [&] {
            return screens.currentScreen() &&
                   screens.currentScreen()->ID == UI::ScreenManager::labels::ShopScreen;
        },
        300));
    // Going to the shop spends nothing and upgrades nothing.
    EXPECT_EQ(rig.Data().UserData().Gold, 960);
    EXPECT_EQ(rig.Data().UserData().GetCurrentHeroInfo()->level, 1);
    ASSERT_TRUE(Tap("ScreenCanvas/ScreenParent/ShopScreen/SafeArea/TopBar/BackButton"));
    ASSERT_TRUE(rig.app.RunUntil([&] { return screens.currentScreen() == Screen(); }, 300));

    rig.app.RunFor(0.5);
    ASSERT_TRUE(Shown("Selected/UpgradePanel"));
    rig.Data().UserData().Gem = 5;
    ASSERT_TRUE(Tap(kHero + "Selected/UpgradePanel/GoldUpgradeButton"));
    rig.app.RunFor(0.5);
    ASSERT_TRUE(Tap(popup + "TransferButton"));
    rig.app.RunFor(1);
    EXPECT_EQ(rig.Data().UserData().Gold, 0);
    // The missing 40 gold costs one gem, 5 - 1 = 4. The upgrade then takes the full 1000, which
    // leaves no gold over.
    EXPECT_EQ(rig.Data().UserData().Gem, 4);
    EXPECT_EQ(rig.Data().UserData().GetCurrentHeroInfo()->level, 2);
    EXPECT_EQ(Text("Selected/Level"), "LEVEL 2");
}

TEST_F(HeroScreenTest, TheModelOnShowIsNotReloadedWhenItsSlotIsTappedAgain) {
    ASSERT_TRUE(Open());
    rig.app.RunFor(0.3);
    // Kept to compare identity later, and to look at the old model after another has replaced it.
    const tw::Ref<tw::GameObject> model = Screen()->currentHero;
    ASSERT_TRUE(model);
    EXPECT_FLOAT_EQ(model->transform().localPosition().x, 0);
    ASSERT_TRUE(Tap(Slot(0)));
    EXPECT_EQ(Screen()->currentHero, model);
    // Tap runs just one frame, so a restarted slide would still be away from 0 here.
    EXPECT_FLOAT_EQ(model->transform().localPosition().x, 0);  // no new slide

    ASSERT_TRUE(Tap(Slot(1)));  // another hero: a new model slides in
    EXPECT_NE(Screen()->currentHero, model);
    // The replaced model is switched off, not destroyed.
    EXPECT_FALSE(model->activeSelf());
    EXPECT_LT(Screen()->currentHero->transform().localPosition().x, 0);
}

TEST_F(HeroScreenTest, APairedWeaponIsHeldInBothHandsAndASingleOneInTheRight) {
    ASSERT_TRUE(Open());
    struct Case {
        int hero;
        bool right, left;
    };
    // Hero 4 fights with twin daggers, hero 1 with a knife, hero 0 bare-handed.
    for (const Case c : {Case{4, true, true}, Case{1, true, false}, Case{0, false, false}}) {
        ASSERT_TRUE(Tap(Slot(c.hero)));
        rig.app.Step();
        tw::GameObject* model = Screen()->currentHero.Get();
        ASSERT_NE(model, nullptr);
        tw::Transform* right = model->transform().Find("Body/ArmR/ArmRJoint/ArmREnd/WeaponR");
        tw::Transform* left = model->transform().Find("Body/ArmL/ArmLJoint/ArmLEnd/WeaponL");
        // Both weapon nodes exist even on a bare-handed hero; what changes is whether they are
        // active.
        ASSERT_TRUE(right && left);
        EXPECT_EQ(right->gameObject().activeSelf(), c.right) << "hero " << c.hero;
        EXPECT_EQ(left->gameObject().activeSelf(), c.left) << "hero " << c.hero;
    }
}

TEST_F(HeroScreenTest, SelectingAnOwnedHeroMakesItTheCurrentOneAndBackShowsItOnTheMenu) {
    rig.Data().UserData().Level = 2;
    rig.Data().UserData().Gold = 5000;
    ASSERT_TRUE(Open());
    const int price = rig.Data().GetHeroShopDataWithID(1)->buy_gold;
    ASSERT_TRUE(Tap(Slot(1)));
    ASSERT_TRUE(Shown("Selected/UnlockPanel"));
    EXPECT_EQ(Text("Selected/UnlockPanel/UnlockButton/Price"), std::to_string(price));
    ASSERT_TRUE(Tap(kHero + "Selected/UnlockPanel/UnlockButton"));
    rig.app.RunFor(0.5);
    EXPECT_TRUE(rig.Data().UserData().CheckHeroUnlocked(1));
    // The price comes from the shop table, so this holds for any price up to the 5000 gold given
    // above.
    EXPECT_EQ(rig.Data().UserData().Gold, 5000 - price);
    EXPECT_EQ(rig.Data().UserData().CurrentHeroID, 1);

    ASSERT_TRUE(Tap(kHero + "TopBar/BackButton"));
    ASSERT_TRUE(rig.RunToMenu());
    EXPECT_EQ(rig.ui.Find(MenuPath("Stats/HeroName"))->GetComponent<tw::Text>()->text(),
              "Scrapper");
}

// The selected hero's column fits between the top bar and the banner on the phone shapes the
// game is laid out for: its name, level, stats, upgrade panel and TRY are apart, and none runs
// under the banner.
TEST_F(HeroScreenTest, TheSelectedHerosPartsStayApartOn16x9And21x9Phones) {
    ASSERT_TRUE(Open());
    const char* parts[] = {"Selected/HeroName", "Selected/Level", "Selected/Stats",
                           "Selected/UpgradePanel", "Selected/TryButton"};
    for (const tw::Vec2 size : {tw::Vec2{1920, 1080}, tw::Vec2{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        screenrects::PlayScreen(rig.app, size);
        rig.app.Step();
        ASSERT_TRUE(rig.app.RunUntil(
            [&] {
                // Repeated on every poll, so an ad load that starts during the wait is finished
                // too.
                controls.FinishAdLoads();
                return screenrects::Banner(rig.app).height > 0;
            },
            600))
            << "no banner";
        const tw::Rect banner = screenrects::Banner(rig.app);
        for (size_t i = 0; i < std::size(parts); ++i) {
            const tw::Rect a = screenrects::Of(rig.app, kHero + parts[i]);
            // An empty rectangle could pass the overlap checks without proving anything.
            ASSERT_GT(a.height, 0) << parts[i];
            EXPECT_GE(a.y, 0) << parts[i] << " " << screenrects::Describe(a);
            EXPECT_FALSE(screenrects::Overlap(a, banner)) << parts[i];
            // Starts after i so each pair is compared once: five parts make ten pairs per screen
            // size.
            for (size_t j = i + 1; j < std::size(parts); ++j) {
                const tw::Rect b = screenrects::Of(rig.app, kHero + parts[j]);
                EXPECT_FALSE(screenrects::Overlap(a, b))
                    << parts[i] << " " << screenrects::Describe(a) << " and " << parts[j] << " "
                    << screenrects::Describe(b);
            }
        }
    }
}

}  // namespace
