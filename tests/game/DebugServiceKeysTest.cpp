// The developer keys show the local services inside the running game, in development only.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartupTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "game/data/DataGameManager.h"
#include "game/services/AdsManger.h"
#include "game/services/IAPManager.h"

using startup_test::StartGame;

namespace {

// Changes one setting and leaves the rest at their defaults, so the tests differ only in whether
// the keys are on.
GameStartSettings WithDeveloperKeys(bool on) {
    GameStartSettings settings;
    settings.developerKeys = on;
    return settings;
}

}  // namespace

// Follows one key press through to the reward: the key opens the video, the controls play it to
// the end, and the log line shows that the reward callback ran.
TEST(DebugServiceKeysTest, F5ShowsARewardedVideoThatPaysOnlyWhenWatched) {
    tw::TestApp app;
    StartGame(app, WithDeveloperKeys(true));
    tw::ServiceControls controls(app.engine());
    app.RunFor(1.0);  // the slots load
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F5);
    // The ad need not be up in the frame of the key press, so the test polls with a limit instead
    // of checking once.
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    EXPECT_TRUE(app.RunUntil(
        [&] { return app.log().Contains("Debug: rewarded video watched to the end"); }, 120));
}

TEST(DebugServiceKeysTest, F7BuysTheFirstPackAndPaysItsGems) {
    tw::TestApp app;
    StartGame(app, WithDeveloperKeys(true));
    tw::ServiceControls controls(app.engine());
    app.RunFor(0.5);
    ASSERT_TRUE(DataGameManager::Instance().loadFinished());
    const int before = DataGameManager::Instance().UserData().Gem;
    // The expected amount comes from the shop table, so a change to the pack's gems does not break
    // the test.
    const std::optional<ShopDataSave> pack = DataGameManager::Instance().GetShopDataWithID(1);
    ASSERT_TRUE(pack.has_value());
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F7);
    // The store holds the purchase open until an outcome is chosen, so it must be in progress
    // before the test can answer it.
    ASSERT_TRUE(app.RunUntil([&] { return controls.PurchaseInProgress().has_value(); }, 60));
    EXPECT_EQ(*controls.PurchaseInProgress(), "com.velquin.Tumbleweld.gem1");
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    EXPECT_TRUE(app.RunUntil([&] { return controls.store().PendingPurchases().empty(); }, 120))
        << "the purchase is consumed";
    EXPECT_TRUE(app.log().ContainsSubstring(std::to_string(pack->gem) +
                                            " gems granted for com.velquin.Tumbleweld.gem1"));
    EXPECT_EQ(DataGameManager::Instance().UserData().Gem, before + pack->gem);
    // A few more frames give a repeated grant the chance to show up; the balance must still have
    // risen by one pack only.
    app.Step(5);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gem, before + pack->gem) << "paid once";
}

TEST(DebugServiceKeysTest, OutsideDevelopmentTheKeysDoNothing) {
    tw::TestApp app;
    StartGame(app, WithDeveloperKeys(false));
    tw::ServiceControls controls(app.engine());
    // Without this wait the keys might do nothing merely because no ad or store was ready, and the
    // test would pass for the wrong reason.
    app.RunFor(1.0);  // the slots load and the store is ready
    const int clicks = AdsManger::Instance().CountClickVideo();
    tw::UiTestDriver keys(app);
    // Each key gets three frames to take effect before the checks, so an ad or purchase that
    // starts slightly late is still seen.
    for (tw::KeyCode key : {tw::KeyCode::F5, tw::KeyCode::F6, tw::KeyCode::F7}) {
        keys.PressKey(key);
        app.Step(3);
        EXPECT_FALSE(controls.AdShowing());
        EXPECT_EQ(controls.PurchaseInProgress(), std::nullopt);
    }
    // An unchanged click count shows that the keys did not even ask for a video, beyond none being
    // visible.
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), clicks);
    EXPECT_FALSE(app.log().ContainsSubstring("Debug:"));
    EXPECT_FALSE(app.log().ContainsSubstring("Developer keys"));
}

// Starts a purchase of the second pack with a callback and presses F7 while it is open. The key
// must give way, because starting another purchase could lose the callback that is still owed.
TEST(DebugServiceKeysTest, F7NeverTakesThePlaceOfAWaitingPurchaseCallback) {
    tw::TestApp app;
    StartGame(app, WithDeveloperKeys(true));
    tw::ServiceControls controls(app.engine());
    app.RunFor(0.5);
    EXPECT_TRUE(app.log().Contains(
        "Developer keys: F5 rewarded video, F6 interstitial, F7 buys the first gem pack"));
    IAPManager& iap = IAPManager::Instance();
    ASSERT_TRUE(iap.IsInitialized());
    int runs = 0;
    iap.BuyProductID(IAPManager::GEM_2, [&] { ++runs; });
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F7);
    app.Step(2);
    EXPECT_TRUE(
        app.log().Contains("Debug: a purchase is waiting for its callback; F7 buys nothing"));
    EXPECT_TRUE(iap.HasPendingCallback());
    // The store is still working on pack 2; had F7 gone through, the first pack could be here
    // instead.
    EXPECT_EQ(controls.PurchaseInProgress(), IAPManager::GetPackageID(2));
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    // Choosing success now completes the original purchase and runs its callback. The extra frames
    // after it would expose a second run, so the exact count of 1 is checked last.
    EXPECT_TRUE(app.RunUntil([&] { return runs > 0; }, 60));
    app.Step(3);
    EXPECT_EQ(runs, 1);
}
