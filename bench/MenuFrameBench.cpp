// The menus' costs: one main-menu frame (the hero model idling, the balances counting with the
// wallet, the gate path stepping) built and submitted, and opening the hero screen for the first
// time in a menu visit (its template built, ten slots and a model made). Both run the real game
// from its start-up scene, headless. The frame reports its 99th percentile as "p99_ms" (goal:
// 1 ms); the opening is timed per iteration (goal: 16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"

namespace {

using Label = UI::ScreenManager::labels;

bool IsCurrent(Label label) {
    UI::ScreenManager& screens = UI::ScreenManager::Instance();
    UI::ScreenDefinition* s = screens.GetScreenDefinition(label);
    return s && screens.currentScreen() == s;
}

void StartToMenu(tw::TestApp& app) {
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
    app.RunUntil([] { return IsCurrent(Label::MainMenuScreen); }, 2000);
}

void BM_MainMenuFrame(benchmark::State& state) {
    tw::TestApp app;
    StartToMenu(app);
    DataGameManager& data = DataGameManager::Instance();
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        // A count every twelve frames keeps the balances moving, and every 120 frames the menu
        // comes back after a won level, so the gate path steps.
        if (frame % 12 == 0) data.wallet().AddGoldWithEffect(125);
        if (frame % 120 == 0) {
            state.PauseTiming();
            data.UserData().CurrentGameLevel = 2 + (frame / 120) % 20;
            app.LoadScene("MainMenu");
            app.RunUntil([] { return IsCurrent(Label::MainMenuScreen); }, 200);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        app.Step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++frame;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_OpenHeroScreenFirstTime(benchmark::State& state) {
    tw::TestApp app;
    StartToMenu(app);
    for (auto _ : state) {
        state.PauseTiming();
        app.LoadScene("MainMenu");  // a fresh menu visit: no hero screen made yet
        app.RunUntil([] { return IsCurrent(Label::MainMenuScreen); }, 200);
        state.ResumeTiming();
        UI::ScreenManager& screens = UI::ScreenManager::Instance();
        screens.SetScreen(Label::HeroScreen, false);
        screens.GetScreenDefinition(Label::HeroScreen)->SetIsCompleted(true);
        app.RunUntil([] { return IsCurrent(Label::HeroScreen); }, 10);
    }
}
BENCHMARK(BM_OpenHeroScreenFirstTime)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
