// Whole matches as a player plays them, from the menu's fight button to the end-of-match popup:
// the loading scene, the frame that enters the arena, the fight, every knock-out, the next enemy
// of a one-at-a-time level coming in, the end and the popup building itself. Each frame is put
// in the phase it belongs to and measured on this thread's CPU clock, with the heap allocations
// it made (every malloc-family call and `new`: AllocationCounter.h). For each phase the table
// shows the worst frame, the 99th percentile and the allocations per frame.
//
// Goals: every in-match frame (fight, spawn, knock-out, end) at most 2 ms; the frame that enters
// the match at most 8 ms; no allocation in fight frames.
//
// To keep a run short the enemies are brought down to 1 health as they come in, so that the
// first accepted hit knocks each one out; the player keeps full health. The knock-out, the next
// enemy and the end then run exactly as in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/PilotSteering.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/progression/StartGameBar.h"
#include "game/ui/framework/PopupManager.h"

namespace {

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

enum Phase { kEnter, kFight, kSpawn, kKnockOut, kEnd, kPhaseCount };
constexpr std::array<const char*, kPhaseCount> kPhaseNames = {"enter", "fight", "spawn", "ko",
                                                              "end"};

// TW_SLOW_FRAME_US=N lists every frame slower than N microseconds (or with an allocation when
// N is 0) on stderr, with its phase, to find the frame a worst figure comes from.
double SlowFrameMicros() {
    const char* v = std::getenv("TW_SLOW_FRAME_US");
    return v ? std::atof(v) : -1;
}

struct PhaseFigures {
    std::vector<double> cpu;
    int64_t allocs = 0;
    void Add(double us, int64_t a) {
        cpu.push_back(us);
        allocs += a;
    }
};

// TW_ALLOC_TRACE=1 notes the stacks of every in-match frame; TW_ALLOC_TRACE=fight (or spawn,
// ko, end) only those of that phase.
bool TracesPhase(Phase phase) {
    static const char* wanted = std::getenv("TW_ALLOC_TRACE");
    if (!wanted) return false;
    const std::string w = wanted;
    return w == "1" || w == kPhaseNames[static_cast<size_t>(phase)];
}

void NoteFrame(std::array<PhaseFigures, kPhaseCount>& phases, Phase phase, double us, int64_t a) {
    static const double slow = SlowFrameMicros();
    if (!TracesPhase(phase)) AllocationCounter::Rollback();
    phases[phase].Add(us, a);
    if ((slow > 0 && us > slow) || (slow == 0 && a > 0))
        std::fprintf(stderr, "%s frame %zu: %.0f us, %lld allocations\n",
                     kPhaseNames[static_cast<size_t>(phase)], phases[phase].cpu.size(), us,
                     static_cast<long long>(a));
}

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

CharacterManager* FighterOf(const tw::Ref<tw::GameObject>& f) {
    tw::GameObject* g = f.Get();
    return g ? g->GetComponent<CharacterManager>() : nullptr;
}

// Frames after the end until the popup has built itself and shown for a moment.
constexpr int kEndFrames = 240;
constexpr int kMaxFightFrames = 180 * 60;

// One match of `level`, each frame measured into `phases`. False when it did not end.
bool PlayOneMatch(int level, std::array<PhaseFigures, kPhaseCount>& phases) {
    tw::TestApp app;
    tw::UiTestDriver ui{app};
    RegisterGameContent(GameStartSettings{});
    app.LoadScene(std::string(kStartupSceneName));
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return false;
    data->UserData().CurrentGameLevel = level;
    app.RunFor(StartGameBar::kHoldSeconds + 0.5);
    if (!ui.Tap("ScreenCanvas/ScreenParent/MainMenuScreen/SafeArea/FightPulse/FightButton")) return false;

    auto measure = [&](Phase phase) {
        AllocationCounter::Checkpoint();
        const int64_t a0 = AllocationCounter::Count();
        const double c0 = CpuMicros();
        app.Step();
        NoteFrame(phases, phase, CpuMicros() - c0, AllocationCounter::Count() - a0);
    };
    // The loading scene's frames are not the match's; the frame that switches to it is.
    for (int i = 0; i < 600 && ActiveScene() != "MainGameplay"; ++i) {
        if (ActiveScene() == "LoadingScene") {
            const int64_t a0 = AllocationCounter::Count();
            const double c0 = CpuMicros();
            app.Step();
            if (ActiveScene() == "MainGameplay")
                NoteFrame(phases, kEnter, CpuMicros() - c0, AllocationCounter::Count() - a0);
        } else {
            app.Step();
        }
    }
    if (ActiveScene() != "MainGameplay") return false;
    measure(kEnter);  // the match's first frame: spawns and the HUD

    // Stacks are noted for the match's own frames, after it has entered (see TracesPhase).
    struct TraceMatchFrames {
        TraceMatchFrames() { AllocationCounter::SetTracing(AllocationCounter::TracingRequested()); }
        ~TraceMatchFrames() { AllocationCounter::SetTracing(false); }
    } trace;
    const tw::Vec2 press = ui.ScreenPoint("GameplayUI/PlayerUI/LeftControl/Joystick");
    ui.PointerDown(1, press);
    tw::Ref<tw::GameObject> seen1, seen2;
    for (int frame = 0; frame < kMaxFightFrames && !GameplayManager::EndGame; ++frame) {
        GameplayManager* m = GameplayManager::Instance();
        if (!m) return false;
        // Enemies come in at 1 health; the player never falls.
        for (const auto* e : {&m->Enemy_1, &m->Enemy_2})
            if (CharacterManager* c = FighterOf(*e); c && c->health > 1) c->health = 1;
        if (CharacterManager* p = FighterOf(m->Player)) p->health = p->maxHealth;
        int standingBefore = 0;
        for (const auto* e : {&m->Enemy_1, &m->Enemy_2})
            if (CharacterManager* c = FighterOf(*e); c && c->health > 0) ++standingBefore;
        // The finger's move is handled in the frame measured next, as on a phone.
        const tw::Vec2 dir = PilotSteering::Direction(*m);
        ui.PostPointer(1, tw::PointerPhase::Move, press + tw::Vec2{dir.x * 120, -dir.y * 120});

        AllocationCounter::Checkpoint();
        const int64_t a0 = AllocationCounter::Count();
        const double c0 = CpuMicros();
        app.Step();
        const double us = CpuMicros() - c0;
        const int64_t allocs = AllocationCounter::Count() - a0;

        Phase phase = kFight;
        if (GameplayManager::EndGame) {
            phase = kEnd;
        } else if (GameplayManager* after = GameplayManager::Instance()) {
            const bool newEnemy = (after->Enemy_1 && !(after->Enemy_1 == seen1)) ||
                                  (after->Enemy_2 && !(after->Enemy_2 == seen2));
            int standingAfter = 0;
            for (const auto* e : {&after->Enemy_1, &after->Enemy_2})
                if (CharacterManager* c = FighterOf(*e); c && c->health > 0) ++standingAfter;
            if (newEnemy && frame > 0)
                phase = kSpawn;
            else if (standingAfter < standingBefore)
                phase = kKnockOut;
            seen1 = after->Enemy_1;
            seen2 = after->Enemy_2;
        }
        NoteFrame(phases, phase, us, allocs);
    }
    ui.PointerUp(1, press);
    if (!GameplayManager::EndGame) return false;
    for (int i = 0; i < kEndFrames; ++i)
        measure(kEnd);
    UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
    return popups && popups->IsOpen(UI::PopupManager::labels::EndGamePopup);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void BM_WholeMatch(benchmark::State& state) {
    tw::Log::SetStderrEnabled(false);
    const int level = static_cast<int>(state.range(0));
    std::array<PhaseFigures, kPhaseCount> phases;
    int ended = 0, matches = 0;
    for (auto _ : state) {
        ++matches;
        if (PlayOneMatch(level, phases)) ++ended;
    }
    if (AllocationCounter::TracingRequested()) AllocationCounter::PrintSites();
    AllocationCounter::SetTracing(false);
    for (int p = 0; p < kPhaseCount; ++p) {
        const PhaseFigures& f = phases[static_cast<size_t>(p)];
        const std::string n = kPhaseNames[static_cast<size_t>(p)];
        const double frames = static_cast<double>(f.cpu.size());
        state.counters[n + "_frames"] = frames;
        state.counters[n + "_worst_us"] =
            f.cpu.empty() ? 0 : *std::max_element(f.cpu.begin(), f.cpu.end());
        state.counters[n + "_p99_us"] = Percentile(f.cpu, 0.99);
        state.counters[n + "_allocs_per_frame"] =
            frames > 0 ? static_cast<double>(f.allocs) / frames : 0;
    }
    state.counters["ended"] = ended;
    state.SetLabel(ended == matches ? "every match ended with its popup"
                                    : std::to_string(matches - ended) + " matches did not end");
}
// Level 13: three enemies one at a time (two come in during the match). Level 11: two at once.
BENCHMARK(BM_WholeMatch)->Arg(13)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
