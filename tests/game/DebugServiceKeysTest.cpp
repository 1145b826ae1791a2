// The developer keys show the local services inside the running game.
#include <gtest/gtest.h>

#include "StartupTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"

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

TEST(DebugServiceKeysTest, F7OpensThePurchaseSheetForTheFirstPack) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    tw::ServiceControls controls(app.engine());
    app.RunFor(0.5);
    tw::UiTestDriver(app).PressKey(tw::KeyCode::F7);
    ASSERT_TRUE(app.RunUntil([&] { return controls.PurchaseInProgress().has_value(); }, 60));
    EXPECT_EQ(*controls.PurchaseInProgress(), "com.velquin.Tumbleweld.gem1");
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    EXPECT_TRUE(app.RunUntil([&] { return app.log().Contains("Debug: gem pack bought"); }, 120));
}
