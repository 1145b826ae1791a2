// The game played by taps and the joystick while the run is recorded, then the recording played
// into a fresh engine over a fresh data folder: the replayed game saves the same record and logs
// the same analytics lines, times included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameDeviceClock.h"
#include "engine/platform/RunRecorder.h"
#include "engine/platform/RunReplayer.h"
#include "engine/platform/StoreSystem.h"
#include "engine/platform/TextFile.h"
#include "engine/services/local/LocalServices.h"
#include "engine/testing/StoreRows.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Presentation.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/PilotSteering.h"
#include "game/content/GameContent.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/RunStatics.h"

namespace {

using Label = UI::PopupManager::labels;

const tw::DateTime kStart = *tw::DateTime::Parse("2026-05-04T09:00:00.0000000+02:00");
constexpr uint64_t kSeed = 4242;
constexpr const char* kMenu = "ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/";
constexpr const char* kJoystick = "GameplayUI/PlayerUI/LeftControl/Joystick";
constexpr const char* kAdClose = "ServiceOverlay/Ad/Close";

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The services stamp analytics with the device clock, which follows the frame clock from the
// recorded start: as the app sets them up for a recorded or replayed run.
void InstallRunClocks(tw::Engine& engine, const std::string& dataDir, tw::DateTime start,
                      double clockStart) {
    DeviceClockSystem::Install(std::make_unique<tw::FrameDeviceClock>(start, clockStart));
    tw::InstallLocalServices(engine, {.dataDir = dataDir, .deviceTime = [] {
                                          return DeviceClockSystem::Current().Now();
                                      }});
}

// The game's start, as a new process makes it.
void StartGame() {
    ResetRunStatics();
    RegisterGameContent(GameStartSettings{});
    tw::SceneManager::LoadScene(std::string(kStartupSceneName));
}

class RecordedPlay : public ::testing::Test {
protected:
    // Plays level 1 by taps and the joystick, recording the run; returns the frame after which
    // the test made the device a player's phone (analytics on), -1 on failure.
    int64_t PlayAndRecord() {
        tw::TestAppOptions options;
        options.dataDir = recorded_;
        options.seed = kSeed;
        tw::TestApp app(options);
        InstallRunClocks(app.engine(), recorded_, kStart, app.clock().NowSeconds());
        tw::RunRecording header;
        header.seed = kSeed;
        header.deviceStart = kStart;
        header.clockStart = app.clock().NowSeconds();
        std::string error;
        auto recorder = tw::RunRecorder::Open(file_, header, error);
        EXPECT_TRUE(recorder) << error;
        if (!recorder) return -1;
        app.engine().AddSystem(std::move(recorder));
        tw::UiTestDriver ui(app);

        StartGame();
        app.Step();
        if (!app.RunUntil([] {
                return ActiveScene() == "MainMenu" && UI::PopupManager::InstanceIfExists() &&
                       UI::PopupManager::Instance().ready();
            }))
            return -1;
        // What the test itself sets (not the player): replayed at the same frame.
        QuillManager::Instance()->quillSetting.isTestDevice = false;
        const int64_t analyticsOn = tw::Time::frameCount();
        app.RunFor(0.5);
        CloseAd(app, ui);

        Tap(app, ui, std::string(kMenu) + "FightPulse/FightButton");
        if (!app.RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600)) return -1;
        app.Step();
        const tw::Vec2 press = ui.ScreenPoint(kJoystick);
        ui.PointerDown(1, press);
        for (int f = 0; f < 90 * 60 && !GameplayManager::EndGame; ++f) {
            GameplayManager* m = GameplayManager::Instance();
            if (!m) return -1;
            const tw::Vec2 dir = PilotSteering::Direction(*m);
            ui.PointerMove(1, press + tw::Vec2{dir.x * 120, -dir.y * 120});
        }
        ui.PointerUp(1, press);
        if (!app.RunUntil([] { return UI::PopupManager::Instance().IsOpen(Label::EndGamePopup); },
                          600))
            return -1;
        app.RunFor(0.5);
        CloseAd(app, ui);
        const std::string popup = "PopupCanvas/PopupParent/EndGamePopup/Panel/Win/";
        Tap(app, ui, popup + "LuckyWheelPanel/SpinLuckyButton");
        Tap(app, ui, popup + "SpecialWheelPanel/NoThanksButton");
        Tap(app, ui, popup + "RewardPanel/NextLevelButton");
        if (!app.RunUntil([] { return ActiveScene() == "MainGameplay"; }, 600)) return -1;
        app.RunFor(1);
        recordedLevel_ = DataGameManager::Instance().UserData().CurrentGameLevel;
        return analyticsOn;
    }

    // The recording played into a fresh engine, set up as the test app sets one up, on the
    // recording's clock; the test's own setting made after the same frame.
    void Replay(int64_t analyticsOn) {
        std::string text;
        ASSERT_TRUE(tw::ReadTextFile(file_, text));
        tw::RunRecordingParse parsed = tw::ParseRunRecording(text);
        ASSERT_TRUE(parsed.run) << parsed.error;
        auto run = std::make_shared<const tw::RunRecording>(std::move(*parsed.run));
        tw::Engine engine(std::make_unique<tw::ReplayClock>(run));
        tw::Random::Shared().Seed(run->seed);
        engine.AddSystem(std::make_unique<tw::StoreSystem>(replayed_ + "/tumbleweld.db"));
        tw::InstallAudio(engine, /*headless=*/true);
        tw::PresentationSettings presentation;
        presentation.mode = tw::PresentationMode::Null;
        tw::InstallPresentation(engine, presentation);
        tw::InstallLocalServices(engine, {.dataDir = replayed_});
        InstallRunClocks(engine, replayed_, run->deviceStart, run->clockStart);
        engine.AddSystem(std::make_unique<tw::RunReplayer>(run));
        StartGame();
        for (size_t f = 0; f < run->frames.size(); ++f) {
            engine.Frame();
            if (tw::Time::frameCount() == analyticsOn)
                QuillManager::Instance()->quillSetting.isTestDevice = false;
        }
        replayedLevel_ = DataGameManager::Instance().UserData().CurrentGameLevel;
    }

    static void Tap(tw::TestApp& app, tw::UiTestDriver& ui, const std::string& path) {
        app.RunUntil([&] { return ui.IsTappable(path); }, 60 * 30);
        EXPECT_TRUE(ui.Tap(path)) << path << ": " << ui.lastError();
    }
    // The player closes a full-screen ad with its button.
    static void CloseAd(tw::TestApp& app, tw::UiTestDriver& ui) {
        if (ui.IsTappable(kAdClose)) {
            EXPECT_TRUE(ui.Tap(kAdClose));
            app.Step();
        }
    }

    tw::TempFolder dir_{"tw-replay-game"};
    const std::string recorded_ = dir_ / "recorded";
    const std::string replayed_ = dir_ / "replayed";
    const std::string file_ = dir_ / "run.txt";
    int recordedLevel_ = 0, replayedLevel_ = 0;
};

TEST_F(RecordedPlay, AReplayedMatchSavesTheSameRecordAndLogsTheSameEvents) {
    std::filesystem::create_directories(recorded_);
    std::filesystem::create_directories(replayed_);
    const int64_t analyticsOn = PlayAndRecord();
    ASSERT_GT(analyticsOn, 0) << "the recorded play did not get through";
    ASSERT_EQ(recordedLevel_, 2) << "the scripted finger did not win level 1";
    Replay(analyticsOn);
    if (HasFatalFailure()) return;

    // Won by the recorded taps alone: nothing else played the replay.
    EXPECT_EQ(replayedLevel_, 2);
    const std::vector<std::string> store = tw::testing::StoreRows(recorded_ + "/tumbleweld.db");
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(tw::testing::StoreRows(replayed_ + "/tumbleweld.db"), store);
    const std::string analytics = ReadAll(recorded_ + "/analytics.jsonl");
    EXPECT_NE(analytics.find("\"name\":\"event_gold_gem\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"time\":\"2026-05-04T07:0"), std::string::npos)
        << "lines are not stamped with the device clock";
    EXPECT_EQ(ReadAll(replayed_ + "/analytics.jsonl"), analytics);
}

}  // namespace
