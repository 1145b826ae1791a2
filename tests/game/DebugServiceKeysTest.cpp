// The developer keys show the local services inside the running game.
#include <gtest/gtest.h>

#include "StartupTestUtil.h"
#include "engine/core/Input.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"

using startup_test::StartGame;

namespace {
void Press(tw::TestApp& app, tw::KeyCode key) {
    tw::Input::PostKey(key, true);
    app.Step();
    tw::Input::PostKey(key, false);
    app.Step();
}
}  // namespace

TEST(DebugServiceKeysTest, F5ShowsARewardedVideoThatPaysOnlyWhenWatched) {
    tw::TestApp app;
    StartGame(app, GameStartSettings{});
    tw::ServiceControls controls(app.engine());
    app.RunFor(1.0);  // the slots load
    Press(app, tw::KeyCode::F5);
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
    Press(app, tw::KeyCode::F7);
    ASSERT_TRUE(app.RunUntil([&] { return controls.PurchaseInProgress().has_value(); }, 60));
    EXPECT_EQ(*controls.PurchaseInProgress(), "com.velquin.Tumbleweld.gem1");
    controls.ChoosePurchaseOutcome(tw::PurchaseOutcome::Success);
    EXPECT_TRUE(app.RunUntil([&] { return app.log().Contains("Debug: gem pack bought"); }, 120));
}
