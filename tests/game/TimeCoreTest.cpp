/*
 * Checks a game clock that takes its start time from the device clock and then advances with real
 * frame time. The fixture installs a test device clock that moves only when told to, so a test can
 * tell time gained from frames apart from time read off the device. The remaining tests cover how
 * the single instance is found, kept across scene loads or made on demand.
 */
#include "game/core/TimeCore.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/TestApp.h"
#include "engine/time/TestDeviceClock.h"
#include "game/core/DeviceClockSystem.h"

namespace {

// The smallest usable clock: the base supplies the time and the instance handling, and the
// subclass has to call Tick each frame for time to move.
class PlayClock : public TimeCore<PlayClock> {
public:
    void Update() override { Tick(); }
};

// Uses EXPECT because a fatal assertion cannot return from a function with a result; bad text is
// reported and the default time is returned.
tw::DateTime At(const char* text) {
    auto t = tw::DateTime::Parse(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(tw::DateTime{});
}

// Members are built in declaration order, so the app exists before the clock is installed.
// Ownership passes to Install, and the fixture keeps just a reference.
struct TimeCoreFixture : ::testing::Test {
    tw::TestApp app;
    tw::TestDeviceClock& device = DeviceClockSystem::Install(
        std::make_unique<tw::TestDeviceClock>(At("2026-05-04T10:00:00.0000000+02:00")));
};

TEST_F(TimeCoreFixture, ClockRunsOnRealTimeOnlyAfterInitialize) {
    PlayClock& clock = PlayClock::Instance();
    EXPECT_EQ(clock.gameObject().scene(), &tw::SceneManager::PersistentScene());
    app.Step(30);
    EXPECT_TRUE(clock.Now().IsIdenticalTo(tw::DateTime{}));  // Tick does nothing before

    clock.Initialize();
    EXPECT_TRUE(clock.Now().IsIdenticalTo(device.Now()));
    const tw::DateTime start = clock.Now();

    // The device clock stands still during these steps, so the added seconds can come only from
    // frame time: 60 steps make one second.
    tw::Time::SetTimeScale(0);  // paused game: the clock goes on
    app.Step(60);
    EXPECT_NEAR((clock.Now() - start).TotalSeconds(), 1.0, 1e-3);
    tw::Time::SetTimeScale(0.1f);  // slow motion does not slow it
    app.Step(60);
    EXPECT_NEAR((clock.Now() - start).TotalSeconds(), 2.0, 1e-3);
    EXPECT_EQ(clock.Now().Offset(), start.Offset());
}

TEST_F(TimeCoreFixture, TimeInTheBackgroundCountsInFullOnResume) {
    PlayClock& clock = PlayClock::Instance();
    clock.Initialize();
    const tw::DateTime before = clock.Now();
    app.engine().SendApplicationPause(true);
    device.Advance(tw::TimeSpan::FromMinutes(10));  // no frames run while away
    // Until the resume call arrives, the clock still shows the time from before the pause.
    EXPECT_TRUE(clock.Now().IsIdenticalTo(before));
    app.engine().SendApplicationPause(false);
    EXPECT_EQ(clock.Now() - before, tw::TimeSpan::FromMinutes(10));
}

TEST_F(TimeCoreFixture, SceneCopiesSurviveOnlyWhenSetAndDuplicatesGo) {
    tw::SceneManager::Register("Menu", [](tw::Scene&) {
        // The flag is set after AddComponent has returned, so it has to take effect later than the
        // moment the component is added.
        tw::GameObject::Create("Kept").AddComponent<PlayClock>().isSingleton = true;
        tw::GameObject::Create("Extra").AddComponent<PlayClock>();
    });
    tw::SceneManager::Register("Other", [](tw::Scene&) {});
    app.LoadScene("Menu");
    // The duplicate is checked for only after a frame has run.
    app.Step();
    PlayClock* registered = PlayClock::InstanceIfExists();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->gameObject().name(), "Kept");
    EXPECT_EQ(tw::FindGameObject("Extra"), nullptr);

    app.LoadScene("Other");
    EXPECT_EQ(PlayClock::InstanceIfExists(), registered);
    EXPECT_EQ(&PlayClock::Instance(), registered);
}

TEST_F(TimeCoreFixture, SceneCopyWithoutTheSettingEndsWithItsScene) {
    tw::SceneManager::Register(
        "Menu", [](tw::Scene&) { tw::GameObject::Create("Local").AddComponent<PlayClock>(); });
    tw::SceneManager::Register("Other", [](tw::Scene&) {});
    app.LoadScene("Menu");
    // Without isSingleton the scene copy is still found as the instance, but it goes away with its
    // scene.
    ASSERT_NE(PlayClock::InstanceIfExists(), nullptr);
    app.LoadScene("Other");
    EXPECT_EQ(PlayClock::InstanceIfExists(), nullptr);
    // A new one is made on demand and lives on.
    PlayClock& made = PlayClock::Instance();
    EXPECT_EQ(made.gameObject().scene(), &tw::SceneManager::PersistentScene());
}

TEST(DeviceClockSystem, WithoutAnInstalledClockTheDeviceClockIsUsed) {
    tw::TestApp app;
    const tw::DeviceClock& clock = DeviceClockSystem::Current();
    // Equal addresses show that repeated calls hand out one object instead of building a new clock
    // each time.
    EXPECT_EQ(&clock, &DeviceClockSystem::Current());
    EXPECT_GT(clock.Now().Year(), 2000);
}

}  // namespace
