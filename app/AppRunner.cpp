#include "app/AppRunner.h"

#include "app/PopupPreview.h"
#include "engine/render/RenderSystem.h"

#include "app/AutoFightPilot.h"
#include "app/FastClock.h"
#include "app/GalleryMode.h"
#include "app/SandboxMode.h"
#include "app/autoplay/AutoplayActor.h"
#include "app/autoplay/AutoplayObserver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreSystem.h"
#include "engine/services/local/LocalServices.h"
#include "engine/ui/Presentation.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/AssetPaths.h"
#include "game/data/TableCheck.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/ui/menus/MenuScreens.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

// --autoplay: what the pilot hands back once the engine is gone.
struct AutoplayRun {
    std::shared_ptr<AutoplayReport> report;
    std::shared_ptr<AutoplayOutcome> outcome;
};

int RunGame(const AppOptions& options, AutoplayRun* autoplay);
}  // namespace

int RunApp(const AppOptions& options) {
    if (!options.autoplay) return RunGame(options, nullptr);
    AutoplayRun run;
    tw::LogCapture log;
    const int code = RunGame(options, &run);
    if (!run.report || !run.outcome) return code;
    run.report->errorLines = log.CountLevel(tw::LogLevel::Error);
    const std::string analytics = options.dataDir + "/analytics.jsonl";
    std::optional<GoldGemLedger> ledger;
    if (std::filesystem::exists(analytics)) ledger = LedgerFromAnalyticsLog(analytics);
    std::printf("%s\n", run.report->Summary(ledger).c_str());
    if (run.outcome->stuck) {
        std::printf("Autoplay stuck at %s\n", run.outcome->stuckAt.c_str());
        return 3;
    }
    if (code != 0) return code;
    if (!run.outcome->finished) {
        std::printf("Autoplay stopped after %zu of %d matches\n", run.report->matches.size(),
                    *options.autoplay);
        return 4;
    }
    return 0;
}

namespace {
int RunGame(const AppOptions& options, AutoplayRun* autoplay) {
    if (!options.checkTables.empty()) return RunTableCheckCommand(options.checkTables, std::cout);
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "tumbleweld: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "to run without a window use: build/release/app/tumbleweld --headless\n");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "tumbleweld: cannot use the data folder %s: %s\n",
                     options.dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    // --fast: game time, not wall time; the device clock follows the frames as well.
    std::unique_ptr<tw::Clock> clock;
    std::unique_ptr<tw::DeviceClock> deviceClock;
    if (options.fast) {
        auto fast = std::make_unique<FastClock>();
        deviceClock = fast->MakeDeviceClock();
        clock = std::move(fast);
    } else {
        clock = std::make_unique<tw::RealClock>();
    }
    tw::Engine engine(std::move(clock));
    if (deviceClock) DeviceClockSystem::Install(std::move(deviceClock));
    engine.AddSystem(std::make_unique<tw::StoreSystem>(options.dataDir + "/tumbleweld.db"));
    tw::InstallAudio(engine, options.headless);
    tw::InstallLocalServices(
        engine, {.dataDir = options.dataDir,
                 .adsConfigPath = options.adsConfig,
                 .remoteConfigSource = options.remoteConfig,
                 .storeCataloguePath = (AssetDir() / "store" / "catalogue.json").string()});
    tw::Random::Shared().Seed(options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));

    tw::PresentationSettings present;
    present.mode = !options.headless            ? tw::PresentationMode::Window
                   : options.screenshot.empty() ? tw::PresentationMode::Null
                                                : tw::PresentationMode::Offscreen;
    present.screenshotPath = options.screenshot;
    if (options.width > 0) {
        present.width = options.width;
        present.height = options.height;
    }
    if (!tw::InstallPresentation(engine, present)) {
        std::fprintf(stderr,
                     "tumbleweld: the window could not be opened; to run without a window use: "
                     "build/release/app/tumbleweld --headless\n");
        return 1;
    }
    if (tw::RenderSystem* render = engine.GetSystem<tw::RenderSystem>())
        render->SetSafeInsets(
            {options.insets[0], options.insets[1], options.insets[2], options.insets[3]});

    if (options.gallery) {
        RegisterGalleryScene();
        tw::SceneManager::LoadScene("Gallery");
    } else if (options.sandbox) {
        RegisterSandboxScene();
        tw::SceneManager::LoadScene("Sandbox");
    } else {
        GameStartSettings game;
        if (!options.dataServer.empty()) {
            game.loadServer = true;
            game.dataServerUrl = options.dataServer;
        }
        if (options.dev) game.developerKeys = true;
        if (options.autofight) {
            // The player's way into a match: the loading scene prepares the saved level.
            game.firstScene = std::string(kLoadingSceneName);
            LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
            tw::GameObject& pilot = tw::GameObject::Create("AutoFightPilot");
            pilot.AddComponent<AutoFightPilot>().standStill = options.autofightStill;
            tw::DontDestroyOnLoad(pilot);
        }
        if (autoplay) {
            // The player's way in: the start-up scene, the menu, the fight button.
            tw::GameObject& pilot = tw::GameObject::Create("AutoplayPilot");
            auto& observer = pilot.AddComponent<AutoplayObserver>();
            auto& actor = pilot.AddComponent<AutoplayActor>();
            actor.seed = options.seed.value_or(1);
            actor.matchesWanted = options.autoplay.value_or(1);
            actor.observer = tw::Ref<AutoplayObserver>(observer);
            autoplay->report = observer.report;
            autoplay->outcome = actor.outcome;
            tw::DontDestroyOnLoad(pilot);
        }
        RegisterGameScenes(game);
        MenuScreens::Register();
        if (!options.popup.empty()) {
            std::optional<UI::PopupManager::labels> label = PopupLabelNamed(options.popup);
            if (!label) {
                std::fprintf(stderr,
                             "tumbleweld: --popup needs a popup label such as "
                             "SettingPopup, got '%s'\n",
                             options.popup.c_str());
                return 1;
            }
            OpenPopupInMenu(*label);
        }
        tw::SceneManager::LoadScene(std::string(kStartupSceneName));
    }

    tw::FrameLoopSettings loop;
    loop.maxFrames = options.frames;
    loop.maxSeconds = options.seconds;
    loop.pace = !options.fast;
    int64_t frames = tw::RunFrameLoop(engine, loop);
    if (!tw::FinishPresentation(engine, present)) return 1;
    tw::Log::Info("Stopped after " + std::to_string(frames) + " frames");
    return 0;
}
}  // namespace
