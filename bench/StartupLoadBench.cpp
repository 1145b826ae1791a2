// Start-up. The whole program from process start to its first frame (headless, one frame, then
// exit) and to the first frame that shows the title (the second: the start-up scene is built at
// the end of the first) for a returning player and a new data folder: goal within 15 ms of
// `--help`, the executable's own start. And the data manager's whole local start-up load,
// as the start-up scene runs it before its first frame: all nine shipped tables parsed and the
// player's record read from the store (a returning player's, or a first start's): goal under
// 2 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/TestApp.h"
#include "game/data/AssetPaths.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroesHolder.h"
#include "game/data/TableNames.h"
#include "game/data/UserDataStore.h"

extern char** environ;

namespace {

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0;
    double cpuMs = 0;  // the child's user + system time
};

ChildRun RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    posix_spawn_file_actions_destroy(&quiet);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum class StartKind { Help, ReturningPlayer, NewDataFolder, ReturningDrawn, NewDrawn };

// The whole program from process start to its first frame (headless, one frame, then exit) in
// wall time, the benchmark's time. `--help` alone is the floor: loading the executable and its
// libraries. The game's starts run `--help` beside every run too, so "over_help_ms" (medians)
// compares both under the same load; the goal is 15 ms. "cpu_ms" is the child's user + system
// time. A returning player's folder is made first by the pilot playing one match; a new data
// folder is a fresh one every run. The drawn kinds run two frames unpaced (`--fast`), the second
// showing the title.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const auto kind = static_cast<StartKind>(state.range(0));
    std::error_code ec;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("tw-startup-bench-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(root, ec);
    const std::string returning = (root / "returning").string();
    const bool drawn = kind == StartKind::ReturningDrawn || kind == StartKind::NewDrawn;
    const bool fresh = kind == StartKind::NewDataFolder || kind == StartKind::NewDrawn;
    if ((kind == StartKind::ReturningPlayer || kind == StartKind::ReturningDrawn) &&
        !RunChild({TW_APP_PATH, "--headless", "--fast", "--autoplay", "1", "--seed", "7",
                   "--data-dir", returning})
             .ok) {
        state.SkipWithError("the pilot's match for the returning player failed");
        return;
    }
    std::vector<double> game, help;
    double cpuMs = 0;
    int run = 0;
    for (auto _ : state) {
        const std::string dir =
            fresh ? (root / ("new-" + std::to_string(run++))).string() : returning;
        const ChildRun r =
            kind == StartKind::Help ? RunChild({TW_APP_PATH, "--help"})
            : drawn                 ? RunChild(
                                          {TW_APP_PATH, "--headless", "--fast", "--frames", "2", "--data-dir", dir})
                    : RunChild({TW_APP_PATH, "--headless", "--frames", "1", "--data-dir", dir});
        if (!r.ok) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(r.wallSeconds);
        game.push_back(r.wallSeconds * 1e3);
        cpuMs += r.cpuMs;
        if (kind != StartKind::Help) {
            state.PauseTiming();
            help.push_back(RunChild({TW_APP_PATH, "--help"}).wallSeconds * 1e3);
            if (fresh) std::filesystem::remove_all(dir, ec);
            state.ResumeTiming();
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs / std::max<int64_t>(1, state.iterations()));
    state.counters["median_ms"] = Median(game);
    if (!help.empty()) {
        state.counters["help_ms"] = Median(help);
        state.counters["over_help_ms"] = Median(game) - Median(help);
    }
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->ArgName("help0_returning1_new2_returningdrawn3_newdrawn4")
    ->Arg(static_cast<int>(StartKind::Help))
    ->Arg(static_cast<int>(StartKind::ReturningPlayer))
    ->Arg(static_cast<int>(StartKind::NewDataFolder))
    ->Arg(static_cast<int>(StartKind::ReturningDrawn))
    ->Arg(static_cast<int>(StartKind::NewDrawn))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

void RunLocalLoad(benchmark::State& state, bool returningPlayer) {
    tw::TestApp app;
    tw::SceneManager::Register("Bench", [](tw::Scene&) {});
    app.LoadScene("Bench");

    // Read once: the shipped text settings and the icon registry are the scene's, not the load's.
    std::map<std::string, std::string> shipped;
    for (std::string_view name : kTableNames) {
        if (!tw::ReadTextFile(AssetDir() / "tables" / (std::string(name) + ".json"),
                              shipped[std::string(name)])) {
            state.SkipWithError("shipped tables not found (TW_ASSET_DIR)");
            return;
        }
    }
    auto holder = std::make_shared<const HeroesHolder>(HeroesHolder::Create());
    if (returningPlayer) {
        UserDataSave record;
        record.Gold = 12345;
        record.CurrentGameLevel = 17;
        for (int id = 0; id < 6; ++id)
            record.UnlockedHeroes.push_back({id, 3, 20 + id, 200 + id});
        tw::PlayerPrefs::SetString(UserDataStore::kUserDataKey, record.ToJson());
    }

    for (auto _ : state) {
        // Built inactive so that the settings are in place when it wakes.
        tw::GameObject& go = tw::GameObject::Create("DataGameManager");
        go.SetActive(false);
        DataGameManager& data = go.AddComponent<DataGameManager>();
        data.heroesHolder = holder;
        data.heroShopDataAsset = shipped["hero"];
        data.heroesDataAsset = shipped["hero_detail"];
        data.spinDataAsset = shipped["spin"];
        data.rewardDataAsset = shipped["daily_rewad"];
        data.shopDataAsset = shipped["shop"];
        data.weaponDataAsset = shipped["weapons"];
        data.levelDataAsset = shipped["exp"];
        data.enemySpawnChapters = {shipped["chapter1"], shipped["chapter2"]};

        go.SetActive(true);  // wakes: registers and runs the local load

        if (!data.loadFinished() || data.Tables().levelDataSaves.empty() || !data.hasUserData()) {
            state.SkipWithError("the load did not complete");
            return;
        }
        benchmark::DoNotOptimize(data.UserData().Gold);
        state.PauseTiming();
        tw::Destroy(go);
        app.Step();
        state.ResumeTiming();
    }
}

void BM_StartupLocalLoad_ReturningPlayer(benchmark::State& state) {
    RunLocalLoad(state, true);
}
void BM_StartupLocalLoad_FirstStart(benchmark::State& state) {
    RunLocalLoad(state, false);
}
BENCHMARK(BM_StartupLocalLoad_ReturningPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupLocalLoad_FirstStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
