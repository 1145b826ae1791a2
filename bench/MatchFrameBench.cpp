// One frame of a match in the real arena: the player, two armed enemies walking their paths at
// it (re-planning on the grid), a spinning saw, hit effects from the pools, the HUD, the match
// camera, a power-up skill kept running (its effect and its button's countdown), every
// component, physics and render submission to the null renderer.
//
// BM_MatchFrame reports the frame's p50 and p99 in microseconds and the heap allocations per
// frame in steady play (operator new is counted in this program). BM_PhysicsShare steps the
// same world through the engine's physics system and through bare Box2D calls and reports both
// and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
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
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int64_t frames = 0;
    const int64_t allocStart = gAllocations.load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig.Frame();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        ++frames;
    }
    const int64_t allocs = gAllocations.load() - allocStart;
    std::sort(micros.begin(), micros.end());
    auto pct = [&micros](double p) {
        return micros.empty() ? 0.0 : micros[static_cast<size_t>(p * (micros.size() - 1))];
    };
    state.counters["p50_us"] = pct(0.5);
    state.counters["p99_us"] = pct(0.99);
    state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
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
    for (auto _ : state) {
        rig.KeepEveryoneStanding();
        const auto t0 = Clock::now();
        physics.FixedStep(kDt);
        const auto t1 = Clock::now();
        world.Step(kDt, physics.velocityIterations, physics.positionIterations);
        const auto t2 = Clock::now();
        engine += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++steps;
    }
    state.counters["engine_us"] = steps ? engine / steps : 0;
    state.counters["bare_us"] = steps ? bare / steps : 0;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
    state.counters["bodies"] = world.GetBodyCount();
}
BENCHMARK(BM_PhysicsShare)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
