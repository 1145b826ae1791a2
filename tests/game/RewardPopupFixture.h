#pragma once
// The game from its real start-up scene to the main menu, on a test device clock that keeps pace
// with the game's frames, for the reward popups the clock drives.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/time/TestDeviceClock.h"
#include "game/content/GameContent.h"
#include "game/core/DeviceClockSystem.h"
#include "game/progression/GameScenes.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"

class RewardPopupFixture : public ::testing::Test {
protected:
    static constexpr int64_t kTicksPerFrame = 10'000'000 / 60;

    void SetUp() override {
        device = &DeviceClockSystem::Install(std::make_unique<tw::TestDeviceClock>(
            *tw::DateTime::Parse("2026-05-04T10:00:00.0000000+02:00")));
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        for (int i = 0; i < 3000 && !InMenu(); ++i)
            RunFor(1.0 / 60);
        ASSERT_TRUE(InMenu());
        QuillManager::Instance()->quillSetting.isTestDevice = false;
    }

    static bool InMenu() {
        return tw::SceneManager::GetActiveScene().name() == "MainMenu" &&
               UI::PopupManager::Instance().ready();
    }
    // Frames for `seconds`, the device's clock keeping pace with the game's.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            device->Advance(tw::TimeSpan::FromTicks(kTicksPerFrame));
            app.Step();
        }
    }

    tw::TestApp app;
    tw::TestDeviceClock* device = nullptr;
    tw::UiTestDriver ui{app};
    tw::ServiceControls controls{app.engine()};
};
