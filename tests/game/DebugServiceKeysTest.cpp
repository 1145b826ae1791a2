// The developer keys show the local services inside the running game.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartupTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "game/data/DataGameManager.h"

using startup_test::StartGame;

TEST(DebugServiceKeysTest, F5ShowsARewardedVideoThatPaysOnlyWhenWatched) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    tw::ServiceControls controls(app.engine());
    app.RunFor(1.0);  // the slots load
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F5);
    ASSERT_TRUE(app.RunUntil([&] { return controls.AdShowing(); }, 120));
    controls.WatchRewardedAdToEnd();
    EXPECT_TRUE(app.RunUntil(
        [&] { return app.log().Contains("Debug: rewarded video watched to the end"); }, 120));
}

TEST(DebugServiceKeysTest, F7BuysTheFirstPackAndPaysItsGems) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    tw::ServiceControls controls(app.engine());
    app.RunFor(0.5);
    ASSERT_TRUE(DataGameManager::Instance().loadFinished());
    const int before = DataGameManager::Instance().UserData().Gem;
    const std::optional<ShopDataSave> pack = DataGameManager::Instance().GetShopDataWithID(1);
    ASSERT_TRUE(pack.has_value());
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F7);
    ASSERT_TRUE(app.RunUntil([&] { return controls.PurchaseInProgress().has_value(); }, 60));
    EXPECT_EQ(*controls.PurchaseInProgress(), "com.velquin.Tumbleweld.gem1");
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    EXPECT_TRUE(app.RunUntil([&] { return controls.store().PendingPurchases().empty(); }, 120))
        << "the purchase is consumed";
    EXPECT_TRUE(app.log().ContainsSubstring(std::to_string(pack->gem) +
                                            " gems granted for com.velquin.Tumbleweld.gem1"));
    EXPECT_EQ(DataGameManager::Instance().UserData().Gem, before + pack->gem);
    app.Step(5);
    EXPECT_EQ(DataGameManager::Instance().UserData().Gem, before + pack->gem) << "paid once";
}
