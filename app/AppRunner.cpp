/*
 * Starts the engine as the options ask, runs the game and turns its end into an exit code. RunApp
 * handles the table check on its own, loads the recording for a replay, and wraps RunGame with a
 * report when autoplay is on. RunGame goes from clocks to services, random seed, presentation,
 * recorder or replayer, scene and frame loop, in that order, since later steps read what earlier
 * ones installed. The engine lives only inside RunGame, so autoplay results come back through
 * shared pointers in AutoplayRun.
 */
#include "app/AppRunner.h"

#include "app/PopupPreview.h"
#include "engine/render/RenderSystem.h"

#include "app/AutoFightPilot.h"
#include "app/FastClock.h"
#include "app/GalleryMode.h"
#include "app/RecordedSettings.h"
#include "app/SandboxMode.h"
#include "app/autoplay/AutoplayActor.h"
#include "app/autoplay/AutoplayObserver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeldClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameDeviceClock.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/RunRecorder.h"
#include "engine/platform/RunReplayer.h"
#include "engine/platform/StoreSystem.h"
#include "engine/platform/TextFile.h"
#include "engine/render/Screen.h"
#include "engine/services/local/LocalServices.h"
#include "engine/time/SystemDeviceClock.h"
#include "engine/ui/Presentation.h"
#include "game/content/GameContent.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/AssetPaths.h"
#include "game/data/TableCheck.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/QuillSetting.h"

namespace {
// The longest recording --replay takes: hours of play (a frame takes 25 to 45 bytes at 60 frames
// a second).
constexpr std::uintmax_t kMaxReplayBytes = 32u << 20;

// Goes by the environment alone and tries no connection, so opening the window can still fail
// later. A variable set to an empty text counts as unset; a video driver chosen for SDL is enough
// by itself.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

// --replay: the recording, read and checked against the data folder; its settings go into
// `options`. Nothing (the reason printed) when it cannot be replayed.
// The file is read as a stream, never whole; the frames it holds stay in memory for the replay
// (about three times the text), so a recording over kMaxReplayBytes is refused.
std::shared_ptr<const tw::RunRecording> LoadReplay(AppOptions& options) {
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing; the file is then
    // not opened.
    const std::uintmax_t bytes = std::filesystem::file_size(options.replayPath, ec);
    std::ifstream file;
    if (!ec) file.open(options.replayPath, std::ios::binary);
    if (ec || !file) {
        std::fprintf(stderr, "tumbleweld: cannot read the recording %s\n",
                     options.replayPath.c_str());
        return nullptr;
    }
    // The limit is 33554432 bytes, and a file of just that size still passes. Shifting right by 20
    // turns bytes into whole megabytes for the message: 41943040 becomes 40.
    if (bytes > kMaxReplayBytes) {
        std::fprintf(stderr,
                     "tumbleweld: %s cannot be replayed: it is %ju MB, over the %ju MB a "
                     "recording may have\n",
                     options.replayPath.c_str(), bytes >> 20, kMaxReplayBytes >> 20);
        return nullptr;
    }
    tw::RunRecordingParse parsed = tw::ParseRunRecording(file);
    // To a reader of the stream a failed read can look like the end of the file, so a cut-off
    // recording could parse well; bad() tells the two apart and the result is then dropped.
    if (parsed.run && file.bad()) parsed = {std::nullopt, "a read failed part way"};
    if (!parsed.run) {
        std::fprintf(stderr, "tumbleweld: %s cannot be replayed: %s\n", options.replayPath.c_str(),
                     parsed.error.c_str());
        return nullptr;
    }
    // The folder must match the start of the recorded run both ways, since a saved game changes
    // what the run begins with. This has to be looked at before RunGame creates the folder and
    // puts its database there.
    const bool empty = IsEmptyFolder(options.dataDir);
    if (parsed.run->emptyDataFolder && !empty) {
        std::fprintf(stderr,
                     "tumbleweld: the recorded run began with an empty data folder; replay it "
                     "into an empty --data-dir, not %s\n",
                     options.dataDir.c_str());
        return nullptr;
    }
    if (!parsed.run->emptyDataFolder && empty) {
        std::fprintf(stderr,
                     "tumbleweld: the recorded run began with a saved game in its data folder; "
                     "replay it into a copy of that folder, not the empty %s\n",
                     options.dataDir.c_str());
        return nullptr;
    }
    if (std::string error = ApplyRecordedSettings(*parsed.run, options); !error.empty()) {
        std::fprintf(stderr, "tumbleweld: %s cannot be replayed: %s\n", options.replayPath.c_str(),
                     error.c_str());
        return nullptr;
    }
    // Shared and const because the clock, the replayer and RunGame read the same recording.
    return std::make_shared<const tw::RunRecording>(std::move(*parsed.run));
}
// --autoplay: what the pilot hands back once the engine is gone.
struct AutoplayRun {
    // Both stay null when RunGame fails before it makes the pilot, or opens the sandbox or gallery
    // instead; RunApp tests for that before it reports.
    std::shared_ptr<AutoplayReport> report;
    std::shared_ptr<AutoplayOutcome> outcome;
    std::shared_ptr<std::ofstream> reportFile;  // --autoplay-report, open before the run
};

// Declared here because RunApp comes first. A null `autoplay` means no autoplay pilot; otherwise
// its report and outcome are filled in while the game is set up and can be read after the return.
int RunGame(const AppOptions& options, std::shared_ptr<const tw::RunRecording> replay,
            AutoplayRun* autoplay);
}  // namespace

// Exit codes: 0 for a good end, 1 when the run cannot start or RunGame fails, 3 when the autoplay
// pilot got stuck, 4 when it ended short of its matches. With --check-tables the code is the one
// the table check returns.
int RunApp(const AppOptions& given) {
    if (!given.checkTables.empty()) return RunTableCheckCommand(given.checkTables, std::cout);
    AppOptions options = given;
    std::shared_ptr<const tw::RunRecording> replay;
    if (!options.replayPath.empty()) {
        replay = LoadReplay(options);
        if (!replay) return 1;
    }
    // Tested after LoadReplay, because a recording may itself ask for autoplay.
    if (!options.autoplay) return RunGame(options, replay, nullptr);
    AutoplayRun run;
    if (!options.autoplayReport.empty()) {
        // Opened before the run so that a path that cannot be written fails at once, not after the
        // matches are played. An existing file is emptied.
        run.reportFile = std::make_shared<std::ofstream>(options.autoplayReport);
        if (!*run.reportFile) {
            std::fprintf(stderr, "tumbleweld: cannot write the autoplay report %s\n",
                         options.autoplayReport.c_str());
            return 1;
        }
    }
    tw::LogCapture log;
    const int code = RunGame(options, replay, &run);
    if (!run.report || !run.outcome) return code;
    run.report->errorLines = log.CountLevel(tw::LogLevel::Error);
    const std::string analytics = options.dataDir + "/analytics.jsonl";
    std::optional<GoldGemLedger> ledger;
    if (std::filesystem::exists(analytics)) ledger = LedgerFromAnalyticsLog(analytics);
    std::printf("%s\n", run.report->Summary(ledger).c_str());
    if (run.reportFile) *run.reportFile << run.report->SummaryJson(ledger) << std::endl;
    // Being stuck is told first, even over a failure code from RunGame; that code in turn goes
    // before the unfinished case, so 4 means that RunGame itself ended well, for example at a
    // --frames limit.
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
int RunGame(const AppOptions& options, std::shared_ptr<const tw::RunRecording> replay,
            AutoplayRun* autoplay) {
    // Looked at before the folder is made: a recording notes what the run began with.
    const bool emptyDataFolder = IsEmptyFolder(options.dataDir);
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "tumbleweld: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "to watch a pilot play three matches without a window use: "
                     "build/release/app/tumbleweld --headless --fast --autoplay 3\n");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // ec is tested rather than the return value, which is also false when the folder already
    // exists.
    if (ec) {
        std::fprintf(stderr, "tumbleweld: cannot use the data folder %s: %s\n",
                     options.dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    // --fast: game time, not wall time; the device clock follows the frames as well. A recorded
    // run reads its clock once a frame, and its device clock follows those readings, so that
    // its replay can read them back.
    std::unique_ptr<tw::Clock> clock;
    std::unique_ptr<tw::DeviceClock> deviceClock;
    tw::DateTime deviceStart;
    double clockStart = 0;
    if (replay) {
        // Comes first, so --fast has no say in the clocks of a replay: both are built from the
        // recording.
        clock = std::make_unique<tw::ReplayClock>(replay);
        deviceClock =
            std::make_unique<tw::FrameDeviceClock>(replay->deviceStart, replay->clockStart);
    } else if (!options.recordPath.empty()) {
        std::unique_ptr<tw::Clock> inner;
        if (options.fast)
            inner = std::make_unique<FastClock>();
        else
            inner = std::make_unique<tw::RealClock>();
        clock = std::make_unique<tw::HeldClock>(std::move(inner));
        // These two readings belong together as the starting point of the device clock. They also
        // go into the recording's header, and a replay builds its FrameDeviceClock from the same
        // pair.
        deviceStart = tw::SystemDeviceClock().Now();
        clockStart = clock->NowSeconds();
        deviceClock = std::make_unique<tw::FrameDeviceClock>(deviceStart, clockStart);
    } else if (options.fast) {
        auto fast = std::make_unique<FastClock>();
        // Must be made before the move below, which leaves `fast` null.
        deviceClock = fast->MakeDeviceClock();
        clock = std::move(fast);
    } else {
        clock = std::make_unique<tw::RealClock>();
    }
    tw::Engine engine(std::move(clock));
    // Installed before anything reads it: the services stamp and seed with it.
    if (!deviceClock) deviceClock = std::make_unique<tw::SystemDeviceClock>();
    DeviceClockSystem::Install(std::move(deviceClock));
    engine.AddSystem(std::make_unique<tw::StoreSystem>(options.dataDir + "/tumbleweld.db"));
    tw::InstallAudio(engine, options.headless);
    // deviceTime asks for the current clock at each call instead of holding one, so the services
    // follow whichever is installed.
    tw::InstallLocalServices(
        engine, {.dataDir = options.dataDir,
                 .adsConfigPath = options.adsConfig,
                 .houseMessage = QuillSetting::Shipped().houseMessage,
                 .remoteConfigSource = options.remoteConfig,
                 .storeCataloguePath = (AssetDir() / "store" / "catalogue.json").string(),
                 .deviceTime = [] { return DeviceClockSystem::Current().Now(); }});
    // The recorded seed wins, then --seed, then a random one. The chosen value is also written to
    // a recording, so a run started without --seed can be replayed with the same numbers.
    const uint64_t seed =
        replay ? replay->seed
               : options.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    tw::Random::Shared().Seed(seed);

    tw::PresentationSettings present;
    // With a window the screenshot option does not change the mode; headless, it picks Offscreen
    // over Null.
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
                     "tumbleweld: the window could not be opened; to watch a pilot play three "
                     "matches without a window use: "
                     "build/release/app/tumbleweld --headless --fast --autoplay 3\n");
        return 1;
    }
    // --insets plays a phone's cut-outs on desktop; without it the platform's own report stands.
    const bool insetsGiven = options.insets[0] != 0 || options.insets[1] != 0 ||
                             options.insets[2] != 0 || options.insets[3] != 0;
    if (tw::RenderSystem* render = engine.GetSystem<tw::RenderSystem>(); render && insetsGiven)
        render->SetSafeInsets(
            {options.insets[0], options.insets[1], options.insets[2], options.insets[3]});

    if (replay) {
        engine.AddSystem(std::make_unique<tw::RunReplayer>(replay));
        tw::Log::Info("Replaying " + options.replayPath + ": " +
                      std::to_string(replay->frames.size()) + " frames");
    } else if (!options.recordPath.empty()) {
        tw::RunRecording header;
        header.seed = seed;
        header.deviceStart = deviceStart;
        header.clockStart = clockStart;
        header.emptyDataFolder = emptyDataFolder;
        // Read after the presentation is installed, so the recording gets the size in use even
        // without --size, when the options' width and height are 0.
        const tw::Vec2 screen = tw::Screen::size();
        header.options =
            RecordedSettings(options, static_cast<int>(screen.x), static_cast<int>(screen.y));
        std::string error;
        std::unique_ptr<tw::RunRecorder> recorder =
            tw::RunRecorder::Open(options.recordPath, header, error);
        if (!recorder) {
            std::fprintf(stderr, "tumbleweld: %s\n", error.c_str());
            return 1;
        }
        engine.AddSystem(std::move(recorder));
        tw::Log::Info("Recording to " + options.recordPath);
        if (!emptyDataFolder)
            tw::Log::Warning("Recording: the data folder " + options.dataDir +
                             " holds a saved game; the recording replays only into a copy of "
                             "the folder as it is now");
    }

    // The gallery wins if both are asked for. Popup, developer keys, data server and pilots belong
    // to the game branch and have no effect in the other two.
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
        // The autofight pilot steers through game calls, not input, so a replay runs it again
        // (it notes the same frames); a pilot that feeds input stays away while
        // tw::InputReplay::IsReplaying(): the recording holds its input.
        if (options.autofight) {
            // The player's way into a match: the loading scene prepares the saved level.
            game.firstScene = std::string(kLoadingSceneName);
            LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
            tw::GameObject& pilot = tw::GameObject::Create("AutoFightPilot");
            pilot.AddComponent<AutoFightPilot>().standStill = options.autofightStill;
            // The pilot is made before the start-up scene is loaded, so it has to outlast the
            // change of scenes to reach the match.
            tw::DontDestroyOnLoad(pilot);
        }
        if (autoplay) {
            // The player's way in: the start-up scene, the menu, the fight button.
            tw::GameObject& pilot = tw::GameObject::Create("AutoplayPilot");
            auto& observer = pilot.AddComponent<AutoplayObserver>();
            auto& actor = pilot.AddComponent<AutoplayActor>();
            // Falls back to 1, not to the random game seed, so without --seed the pilot is given
            // the same number in each run.
            actor.seed = options.seed.value_or(1);
            // Replayed, the recording holds the pilot's input: it only keeps count and ends
            // the run where the recorded one ended.
            actor.handsOff = tw::InputReplay::IsReplaying();
            actor.matchesWanted = options.autoplay.value_or(1);
            actor.observer = tw::Ref<AutoplayObserver>(observer);
            // Handed over now, while the components exist: they go with the engine when RunGame
            // returns, and these pointers keep the results alive.
            autoplay->report = observer.report;
            autoplay->outcome = actor.outcome;
            if (std::shared_ptr<std::ofstream> file = autoplay->reportFile) {
                // The callback holds its own share of the file. std::endl flushes each line, so
                // matches already played are written out if the run is cut short.
                observer.onMatch = [file](const AutoplayMatch& m) {
                    *file << AutoplayReport::MatchJson(m) << std::endl;
                };
                observer.ledgerSoFar = [path = options.dataDir + "/analytics.jsonl"] {
                    return LedgerFromAnalyticsLog(path);
                };
            }
            tw::DontDestroyOnLoad(pilot);
        }
        RegisterGameContent(game);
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
    // The recording sets the length: 600 recorded frames mean at most 600 here, with no time limit
    // and no pacing.
    if (replay) {
        loop.maxFrames = static_cast<int64_t>(replay->frames.size());
        loop.maxSeconds.reset();
        loop.pace = false;
    }
    // Nothing ends a bare headless run and nothing shows: said once, with a way to see more.
    if (options.headless && !replay && !autoplay && !options.autofight && !options.frames &&
        !options.seconds)
        tw::Log::Info(
            "Headless: the game runs with no window and no input until it is stopped (Ctrl+C); "
            "--frames N or --seconds S stop it, and --fast --autoplay 3 has a pilot play three "
            "matches and print each one");
    int64_t frames = tw::RunFrameLoop(engine, loop);
    // Runs before the replay is judged, so a failure to finish the presentation gives 1 whatever
    // the replay did.
    if (!tw::FinishPresentation(engine, present)) return 1;
    tw::Log::Info("Stopped after " + std::to_string(frames) + " frames");
    if (replay) {
        const tw::RunReplayer* replayer = engine.GetSystem<tw::RunReplayer>();
        if (replayer && replayer->divergedAt()) {
            // A differing state is named first; otherwise the frame count tells who quit. With 600
            // recorded frames, stopping after 420 means this run quit early, while reaching all
            // 600 means only the recorded one quit there.
            const char* how = replayer->stateDiffered()
                                  ? " the simulation ended the frame in another state than in "
                                    "the recorded run"
                              : frames < replayer->frames()
                                  ? " it quit, which the recorded run did not"
                                  : " the recorded run quit, this one did not";
            tw::Log::Error("Replay: the run went another way: in frame " +
                           std::to_string(*replayer->divergedAt()) + how +
                           " (a recording replays to its end only on builds of the same sources "
                           "and tables)");
            return 1;
        }
    }
    return 0;
}
}  // namespace
