// The shop, opened from the menus of the real start-up scene and played with taps: boosters for
// gems, the free gem gift and its countdown, gem packs through the store's purchase sheet, and
// the back button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"
#include "engine/time/DateTime.h"
#include "engine/time/TestDeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DeviceClockSystem.h"
#include "game/rewards/KeySaveTime.h"
#include "game/services/IAPManager.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/menus/ShopScreen.h"
#include "tests/game/MenuTestRig.h"

namespace {

using menutest::MenuPath;
using menutest::MenuRig;
using Label = UI::ScreenManager::labels;

// Drives the shop the way a player does, by taps on object paths, and then reads the results from
// the user data, the labels on the screen and the analytics log. The rig runs the real start-up
// scene, the service controls decide how ads and purchases end, and a settable device clock makes
// the gift's wait pass at once. A test sets the wallet, opens the shop through Open(), taps, lets
// frames run so that the outcome can arrive, and compares.
const std::string kShop = "ScreenCanvas/ScreenParent/ShopScreen/SafeArea/";

struct ShopScreenTest : ::testing::Test {
    // Declared first because the service controls below are built from its engine.
    MenuRig rig;
    tw::ServiceControls controls{rig.app.engine()};
    // A fixed start time keeps the countdown independent of the machine's clock. The device clock
    // system owns the object, and the reference kept here is for moving it on.
    tw::TestDeviceClock& clock = DeviceClockSystem::Install(std::make_unique<tw::TestDeviceClock>(
        *tw::DateTime::FromParts(2026, 12, 24, 20, 0, 0, 0, tw::TimeSpan::FromHours(1))));

    // Null when the screen doesn't exist yet or is of another type.
    UI::ShopScreen* Shop() const {
        return dynamic_cast<UI::ShopScreen*>(
            UI::ScreenManager::Instance().GetScreenDefinition(Label::ShopScreen));
    }
    // Waits for the screen to become the current one. The null check matters: without it, a screen
    // not yet created would equal a current screen of null.
    bool Current(Label label) {
        return rig.app.RunUntil(
            [label] {
                UI::ScreenDefinition* s = UI::ScreenManager::Instance().GetScreenDefinition(label);
                return s && UI::ScreenManager::Instance().currentScreen() == s;
            },
            300);
    }
    // The steps are chained, so a failed one ends the chain and the caller's ASSERT stops the
    // test.
    bool Open() {
        return rig.RunToMenu() && rig.ui.Tap(MenuPath("ShopButton")) && Current(Label::ShopScreen);
    }
    // A missing object yields a marker text with its path, so the comparison fails with a readable
    // message instead of a null dereference.
    std::string Text(const std::string& part) const {
        tw::GameObject* g = rig.Find(kShop + part);
        return g ? g->GetComponent<tw::Text>()->text() : "<missing " + part + ">";
    }
    // Reports the driver's error itself and also returns the result, so callers can stop. The
    // extra frame lets the game react to the tap.
    bool Tap(const std::string& part) {
        const bool ok = rig.ui.Tap(kShop + part);
        EXPECT_TRUE(ok) << rig.ui.lastError();
        rig.app.Step();
        return ok;
    }
};

TEST_F(ShopScreenTest, ABoosterForGemsIsBoughtOnlyWithEnoughGems) {
    const std::optional<ShopDataSave> row = rig.Data().GetShopDataWithID(8);
    // The numbers below depend on this row: at 20 gems, a wallet of 25 pays for one purchase and
    // not for a second.
    ASSERT_TRUE(row && row->booster2 > 0 && row->price_gem == 20);
    rig.Data().UserData().Gem = 25;
    // The array counts from 0, so booster2 of the table is Boosters[1] here.
    const int before = rig.Data().UserData().Boosters[1];
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("Boosters/Booster8/PriceStrip/Price"), "20");
    EXPECT_EQ(Text("Boosters/Booster8/Amount"), std::to_string(row->booster2));

    ASSERT_TRUE(Tap("Boosters/Booster8"));
    rig.app.RunFor(0.5);
    EXPECT_EQ(rig.Data().UserData().Gem, 5);
    EXPECT_EQ(rig.Data().UserData().Boosters[1], before + row->booster2);
    EXPECT_EQ(Text("TopBar/Gem/Value"), "5");
    ASSERT_NE(UI::Toast::Current(), nullptr);
    // The table's amount decides between singular and plural, so the expected text follows a
    // rebalanced row.
    EXPECT_EQ(
        UI::Toast::Current()->shownText(),
        "+" + std::to_string(row->booster2) + " power booster" + (row->booster2 == 1 ? "" : "s"));
    // Half a second has already gone by, so this runs past the end of the toast.
    rig.app.RunFor(UI::Toast::kShowSeconds);
    EXPECT_EQ(UI::Toast::Current()->shownText(), "");

    // One gem short of the price of 20, the nearest refusal.
    rig.Data().UserData().Gem = 19;
    ASSERT_TRUE(Tap("Boosters/Booster8"));
    rig.app.RunFor(0.5);
    EXPECT_EQ(UI::Toast::Current()->shownText(), "") << "nothing bought, nothing said";
    EXPECT_EQ(rig.Data().UserData().Gem, 19);
    EXPECT_EQ(rig.Data().UserData().Boosters[1], before + row->booster2);
}

TEST_F(ShopScreenTest, TheFreeGemIsTakenAfterAVideoAndThenCountsDown) {
    const std::optional<ShopDataSave> gift = rig.Data().GetShopDataWithID(9);
    ASSERT_TRUE(gift);
    ASSERT_TRUE(Open());
    // The gift is paid for with a rewarded video, so the ad has to be loaded before the tap.
    ASSERT_TRUE(rig.app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }));
    UI::ShopScreen& shop = *Shop();
    EXPECT_TRUE(shop.freeGemBtn->interactable());
    EXPECT_FALSE(rig.Find(kShop + "Gems/Gem9/Countdown")->activeSelf());
    // Noted before the video, as the payout is measured against it.
    const int gems = rig.Data().UserData().Gem;
    QuillManager::Instance()->quillSetting.isTestDevice = false;  // a player's phone logs

    ASSERT_TRUE(Tap("Gems/Gem9"));
    ASSERT_TRUE(controls.AdShowing());
    controls.WatchRewardedAdToEnd();
    rig.app.RunFor(0.5);
    EXPECT_EQ(rig.Data().UserData().Gem, gems + gift->gem);
    // The gems came in, so the log says so, as for every other payout.
    controls.analytics().WaitForCallbacks();
    const auto paid = controls.analytics().EventsNamed("event_gold_gem");
    ASSERT_EQ(paid.size(), 1u);
    // The last parameter names where the gems came from and carries the amount.
    EXPECT_EQ(paid[0].params.back().name, "gem_in_shop_video");
    EXPECT_EQ(paid[0].params.back().value, gift->gem);
    // The time of taking is stored, so the wait can be worked out from it later.
    EXPECT_FALSE(tw::PlayerPrefs::GetString(UI::KeySaveTime::SHOP_GEMFREE).empty());
    EXPECT_FALSE(shop.freeGemBtn->interactable());
    EXPECT_FALSE(shop.freeGemIcon->activeSelf());
    EXPECT_TRUE(rig.Find(kShop + "Gems/Gem9/Countdown")->activeSelf());

    // The player leaves the game and comes back 9 minutes and 5 seconds before the gift is
    // ready again (half a second spare, as the countdown shows whole seconds): the reward clock
    // reads the device's time on the way back.
    rig.app.engine().SendApplicationPause(true);
    // With a timer of 30 minutes this would advance 20:54.5 and leave 9:05.5, shown as 09:05.
    clock.Advance(tw::TimeSpan::FromMinutes(gift->timer) - tw::TimeSpan::FromSeconds(9 * 60 + 5.5));
    rig.app.engine().SendApplicationPause(false);
    rig.app.Step();
    EXPECT_EQ(Text("Gems/Gem9/Countdown"), "09:05");
    ASSERT_TRUE(Tap("Gems/Gem9"));  // not ready: nothing
    // The tap itself lands, so the absent ad is the proof that it was refused.
    EXPECT_FALSE(controls.AdShowing());
    rig.app.engine().SendApplicationPause(true);
    // Together with the first advance this makes exactly the gift's full timer.
    clock.Advance(tw::TimeSpan::FromSeconds(9 * 60 + 5.5));
    rig.app.engine().SendApplicationPause(false);
    rig.app.Step(2);
    EXPECT_TRUE(shop.freeGemBtn->interactable());
    EXPECT_FALSE(rig.Find(kShop + "Gems/Gem9/Countdown")->activeSelf());
}

TEST_F(ShopScreenTest, AGemPackBoughtOnTheStoreSheetAddsItsGemsOnceAndACancelledOneNothing) {
    const int pack = rig.Data().GetShopDataWithID(3)->gem;
    ASSERT_TRUE(Open());
    // The first opening may come before the store is ready, which is why the shop is closed and
    // opened again below.
    ASSERT_TRUE(rig.app.RunUntil([] { return IAPManager::Instance().IsInitialized(); }));
    // A known balance, so the results can be written as 50 plus the pack.
    rig.Data().UserData().Gem = 50;
    // Store prices are filled on every opening.
    ASSERT_TRUE(rig.ui.Tap(kShop + "TopBar/BackButton"));
    ASSERT_TRUE(Current(Label::MainMenuScreen));
    ASSERT_TRUE(rig.ui.Tap(MenuPath("ShopButton")));
    ASSERT_TRUE(Current(Label::ShopScreen));
    EXPECT_EQ(Text("Gems/Gem3/PriceStrip/Price"), IAPManager::Instance().GetPriceCountry(3));

    ASSERT_TRUE(Tap("Gems/Gem3"));
    // Makes sure the sheet is for this pack before an outcome is chosen for it.
    ASSERT_EQ(controls.PurchaseInProgress(), IAPManager::GetPackageID(3));
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    rig.app.RunFor(1);
    EXPECT_EQ(rig.Data().UserData().Gem, 50 + pack);

    ASSERT_TRUE(Tap("Gems/Gem3"));
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Cancel);
    rig.app.RunFor(1);
    // The cancelled purchase adds nothing, and the earlier one is not credited a second time.
    EXPECT_EQ(rig.Data().UserData().Gem, 50 + pack);
    EXPECT_EQ(Text("TopBar/Gem/Value"), std::to_string(50 + pack));
}

TEST_F(ShopScreenTest, BackLeadsToTheScreenTheShopWasOpenedFrom) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Shop()->LastScreen(), Label::MainMenuScreen);
    ASSERT_TRUE(Tap("TopBar/BackButton"));
    ASSERT_TRUE(Current(Label::MainMenuScreen));

    ASSERT_TRUE(rig.ui.Tap(MenuPath("HeroesButton")));
    ASSERT_TRUE(Current(Label::HeroScreen));
    // The full path is needed because the Tap helper puts the shop's own path in front.
    ASSERT_TRUE(rig.ui.Tap("ScreenCanvas/ScreenParent/HeroScreen/SafeArea/TopBar/ShopButton"));
    ASSERT_TRUE(Current(Label::ShopScreen));
    // The second visit must replace the screen remembered from the first, or back would lead to
    // the main menu.
    EXPECT_EQ(Shop()->LastScreen(), Label::HeroScreen);
    ASSERT_TRUE(Tap("TopBar/BackButton"));
    EXPECT_TRUE(Current(Label::HeroScreen));
}

}  // namespace
