// One frame of a match in the real arena: the player, two armed enemies walking their paths at
// it (re-planning on the grid), a spinning saw, hit effects from the pools, the HUD, the match
// camera, a power-up skill kept running (its effect and its button's countdown), every
// component, physics and render submission to the null renderer.
//
// BM_MatchFrame reports the frame's p50 and p99 in microseconds and the heap allocations per
// frame in steady play (operator new is counted in this program); its label says whether the
// goal of none at all was met. BM_PhysicsShare steps the same world through the engine's physics
// system and through bare Box2D calls and reports both and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestApp.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/EffectManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/SkillManager.h"
#include "game/data/DataGameManager.h"
#include "game/progression/GameScenes.h"
#include "game/ui/menus/GameplayUI.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}  // namespace

// Counting wrappers round malloc; the compiler cannot see that new and delete pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

// This thread's CPU time in microseconds: a busy machine's preemptions stay out of it.
double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Level 11: a thug and a ninja at once, both armed. The saw is switched on whatever the roll.
struct MatchRig {
    MatchRig() {
        tw::Log::SetStderrEnabled(false);
        RegisterGameScenes(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        DataGameManager& data = *DataGameManager::InstanceIfExists();
        data.UserData().CurrentGameLevel = 11;
        data.RuntimeData().runtimeEnemysLevel = data.GetEnemysWithLevel(11);
        app.LoadScene(std::string(kMainGameplaySceneName));
        if (tw::GameObject* hazards = tw::FindGameObject("Obstacles"))
            for (const auto& child : hazards->children())
                child->SetActive(child->name() == "Saw");
        // Into the thick of it: the enemies arrive and hit, the effects' pools fill.
        for (int i = 0; i < 600; ++i)
            Frame();
        // And past the clock's first minute: every digit it shows has been drawn once, so the
        // font's glyph cache is warm (a glyph's first drawing is not steady play).
        for (int i = 0; i < 20000; ++i) {
            GameplayUI* hud = GameplayUI::Instance();
            if (!hud || hud->timeCount >= 61) break;
            Frame();
        }
    }

    // Nobody falls: the benchmark measures a match in full swing, not its end.
    void KeepEveryoneStanding() {
        GameplayManager* match = GameplayManager::Instance();
        if (!match) return;
        for (const auto* f : {&match->Player, &match->Enemy_1, &match->Enemy_2})
            if (tw::GameObject* g = f->Get())
                if (auto* c = g->GetComponent<CharacterManager>()) c->health = c->maxHealth;
    }

    void Frame() {
        KeepEveryoneStanding();
        // A hit's smoke every third of a second, from the pool once it has filled.
        if (++frame % 20 == 0)
            if (EffectManager* fx = EffectManager::Instance())
                if (GameplayManager* m = GameplayManager::Instance(); m && m->Player)
                    fx->MakeEffect(EffectManager::EffectType::smokeEffect,
                                   m->Player->transform().position(), "", true);
        // The player keeps a skill going: power up again as soon as its block ends.
        if (GameplayManager* m = GameplayManager::Instance(); m && m->Player)
            if (auto* skills = m->Player->GetComponent<SkillManager>();
                skills && !skills->powerUp.isUsing) {
                DataGameManager::InstanceIfExists()->UserData().Boosters[1] = 5;
                skills->UsingSkill(SkillType::PowerUp);
            }
        app.Step();
    }

    tw::TestApp app;
    int frame = 0;
};

void BM_MatchFrame(benchmark::State& state) {
    MatchRig rig;
    std::vector<double> wall, cpu;
    wall.reserve(1 << 16);
    cpu.reserve(1 << 16);
    int64_t frames = 0;
    const int64_t allocStart = gAllocations.load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = CpuMicros();
        rig.Frame();
        cpu.push_back(CpuMicros() - c0);
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        ++frames;
    }
    const int64_t allocs = gAllocations.load() - allocStart;
    state.counters["p50_us"] = Percentile(wall, 0.5);
    state.counters["p99_us"] = Percentile(wall, 0.99);
    state.counters["cpu_p50_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpu, 0.99);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // The goal is none at all in steady play: the check shows in the table's label column.
    state.SetLabel(allocs == 0 ? "alloc check: none"
                               : "alloc check: FAILED, " + std::to_string(allocs) + " in " +
                                     std::to_string(frames) + " frames");
    GameplayManager* m = GameplayManager::Instance();
    state.counters["enemies"] = m ? (m->Enemy_1 ? 1 : 0) + (m->Enemy_2 ? 1 : 0) : 0;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_PhysicsShare(benchmark::State& state) {
    MatchRig rig;
    GameplayManager* match = GameplayManager::Instance();
    if (!match || !match->Player) {
        state.SkipWithError("no match");
        return;
    }
    tw::PhysicsSystem& physics = tw::PhysicsSystem::Get();
    b2World& world = physics.WorldFor(*match->Player.Get()).world();
    constexpr float kDt = 0.02f;
    double engine = 0, bare = 0;
    int64_t steps = 0;
    const int64_t allocStart = gAllocations.load();
    for (auto _ : state) {
        rig.KeepEveryoneStanding();
        const double t0 = CpuMicros();
        physics.FixedStep(kDt);
        const double t1 = CpuMicros();
        world.Step(kDt, physics.velocityIterations, physics.positionIterations);
        const double t2 = CpuMicros();
        engine += t1 - t0;
        bare += t2 - t1;
        ++steps;
    }
    state.counters["engine_us"] = steps ? engine / steps : 0;
    state.counters["bare_us"] = steps ? bare / steps : 0;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["allocs_per_step"] =
        steps ? static_cast<double>(gAllocations.load() - allocStart) / steps : 0;
}
BENCHMARK(BM_PhysicsShare)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
