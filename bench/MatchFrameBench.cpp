// One frame of a match in the real arena: the player, two armed enemies walking their paths at
// it (re-planning on the grid), a spinning saw, hit effects from the pools, the HUD, the match
// camera, a power-up skill kept running (its effect and its button's countdown), every
// component, physics and render submission to the null renderer.
//
// BM_MatchFrame first warms up until every kind of event has happened once (see WarmUp), then
// measures two minutes of the fight: the frame's p50 and p99 in microseconds, and the heap
// allocations (every malloc-family call and `new`, whoever makes it: see AllocationCounter.h)
// of the warm-up and of the steady frames. Frames in
// which a skill button is pressed are counted apart: a press saves the player's record and logs
// analytics, which allocate by their nature. The label says whether the steady frames met the
// goal of none at all. BM_PhysicsShare compares the engine's physics step with a bare Box2D step
// of the same world (see there).
//
// TW_ALLOC_TRACE=1 prints the call stacks of the steady frames' allocations; TW_SHORT_WARMUP=1
// ends the warm-up once the fighters have arrived, to show what a match's first hits still cost.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/DamageDetetor.h"
#include "game/combat/EffectManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/KeyboardSteering.h"
#include "game/combat/PilotSteering.h"
#include "game/combat/SkillManager.h"
#include "game/combat/WeaponPlayer.h"
#include "game/content/GameContent.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroesHolder.h"
#include "game/progression/GameScenes.h"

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
// The player is steered by the developer's pilot (at the nearest enemy, round the saw), as a
// finger on the stick would, so the fight is a fight: hits both ways, weapons knocked out of
// hands and picked up again.
struct MatchRig {
    MatchRig() {
        tw::Log::SetStderrEnabled(false);
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        DataGameManager& data = *DataGameManager::InstanceIfExists();
        data.UserData().CurrentGameLevel = 11;
        data.RuntimeData().runtimeEnemysLevel = data.GetEnemysWithLevel(11);
        app.LoadScene(std::string(kMainGameplaySceneName));
        if (tw::GameObject* hazards = tw::FindGameObject("Obstacles"))
            for (const auto& child : hazards->children())
                child->SetActive(child->name() == "Saw");
    }

    static GameplayManager* Match() { return GameplayManager::Instance(); }
    static CharacterManager* FighterOf(const tw::Ref<tw::GameObject>& f) {
        tw::GameObject* g = f.Get();
        return g ? g->GetComponent<CharacterManager>() : nullptr;
    }

    // Nobody falls: the benchmark measures a match in full swing, not its end. Counts the hits
    // each side took since the last frame on the way.
    void KeepEveryoneStanding() {
        GameplayManager* match = Match();
        if (!match) return;
        for (const auto* f : {&match->Player, &match->Enemy_1, &match->Enemy_2})
            if (CharacterManager* c = FighterOf(*f)) {
                if (c->health < c->maxHealth) ++(c->isPlayer ? hitsTaken : hitsGiven);
                c->health = c->maxHealth;
            }
    }

    // The player keeps a skill going: power up again as soon as its block ends. True when the
    // skill was pressed this frame.
    bool PressPowerUpWhenReady() {
        GameplayManager* m = Match();
        if (!m || !m->Player) return false;
        auto* skills = m->Player->GetComponent<SkillManager>();
        if (!skills || skills->powerUp.isUsing) return false;
        DataGameManager::InstanceIfExists()->UserData().Boosters[1] = 5;
        skills->UsingSkill(SkillType::PowerUp);
        return true;
    }

    // One frame of play; true when a skill button was pressed in it.
    bool Frame() {
        KeepEveryoneStanding();
        GameplayManager* m = Match();
        // A hit's smoke every second besides the fight's own, from the pool.
        if (++frame % 60 == 0)
            if (EffectManager* fx = EffectManager::Instance(); fx && m && m->Player)
                fx->MakeEffect(EffectManager::EffectType::smokeEffect,
                               m->Player->transform().position(), "", true);
        if (m)
            if (tw::FloatingJoystick* stick = m->Joystick.Get())
                KeyboardSteering::Feed(*stick, PilotSteering::Direction(*m));
        const bool pressed = PressPowerUpWhenReady();
        app.Step();
        return pressed;
    }

    // Until every kind of event has happened once: what a frame meets for the first time (a
    // pool's first object, a glyph's first drawing, a container's first growth) is not steady
    // play. Returns the frames it took.
    int WarmUp() {
        int frames = 0;
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i, ++frames)
                Frame();
        };
        run(120);  // the fighters arrive
        if (std::getenv("TW_SHORT_WARMUP")) return frames;
        GameplayManager* m = Match();
        if (!m || !m->Player) return frames;
        // Every effect, and every skill.
        if (EffectManager* fx = EffectManager::Instance())
            for (auto type :
                 {EffectManager::EffectType::bloodEffect, EffectManager::EffectType::smokeEffect,
                  EffectManager::EffectType::explosionEffect,
                  EffectManager::EffectType::damageText})
                fx->MakeEffect(type, m->Player->transform().position(), "ARM PUNCH", false);
        auto* skills = m->Player->GetComponent<SkillManager>();
        for (SkillType skill : {SkillType::HealthUp, SkillType::GetWeapon}) {
            DataGameManager::InstanceIfExists()
                ->UserData()
                .Boosters[static_cast<size_t>(SkillManager::BoosterIndex(skill))] = 5;
            if (skills) skills->UsingSkill(skill);
            run(10);
        }
        // A hit of every kind both ways: each body part of the player struck by each part of an
        // enemy (its weapon included) and the other way round, one pair per collision window.
        ArmPlayer();
        run(5);
        for (int victim = 0; victim < 6; ++victim)
            for (int attacker = 0; attacker < 7; ++attacker) {
                if (!DamageDetetor::IsVictim(BodyType(victim), BodyType(attacker))) continue;
                for (const auto* enemy : {&m->Enemy_1, &m->Enemy_2}) {
                    DamageDetetor* e1 = PartOf(*enemy, BodyType(victim));
                    DamageDetetor* p1 = PartOf(m->Player, BodyType(attacker));
                    if (e1 && p1) e1->CheckDamage(*p1), ++kindsSeen;
                    DamageDetetor* p2 = PartOf(m->Player, BodyType(victim));
                    DamageDetetor* e2 = PartOf(*enemy, BodyType(attacker));
                    if (p2 && e2) p2->CheckDamage(*e2), ++kindsSeen;
                    // Until the windows have closed (1.1 s of game time at half speed).
                    run(150);
                }
                ArmPlayer();
            }
        // The HUD's numbers need no warming: the HUD draws their digits when the match starts.
        return frames;
    }

    // A weapon in the player's right hand when it is empty.
    static void ArmPlayer() {
        GameplayManager* m = Match();
        DataGameManager* data = DataGameManager::InstanceIfExists();
        if (!m || !m->Player || !data || !data->heroesHolder) return;
        auto* weapons = m->Player->GetComponent<WeaponPlayer>();
        tw::Rigidbody2D* hand = weapons ? weapons->rightHand.Get() : nullptr;
        if (!hand || hand->transform().childCount() > 0) return;
        if (const tw::Template* t = data->heroesHolder->ListWeapons.at(0).WeaponTemplate())
            weapons->SpawnWeaponRightHand(*t);
    }

    // A piece of `fighter` (its held weapons included) of type `type`.
    static DamageDetetor* PartOf(const tw::Ref<tw::GameObject>& fighter, BodyType type) {
        tw::GameObject* g = fighter.Get();
        if (!g) return nullptr;
        for (DamageDetetor* d : g->GetComponentsInChildren<DamageDetetor>())
            if (d->Type == type) return d;
        return nullptr;
    }

    tw::TestApp app;
    int frame = 0;
    int hitsGiven = 0, hitsTaken = 0;
    int kindsSeen = 0;
};

// Effect objects the match has made so far, all kinds together.
int EffectObjects() {
    EffectManager* fx = EffectManager::Instance();
    return fx ? fx->transform().childCount() : 0;
}

void BM_MatchFrame(benchmark::State& state) {
    MatchRig rig;
    const int64_t warmStart = AllocationCounter::Count();
    const int warmFrames = rig.WarmUp();
    const int64_t warmAllocs = AllocationCounter::Count() - warmStart;
    const int effectsAfterWarmUp = EffectObjects();
    rig.hitsGiven = rig.hitsTaken = 0;
    std::vector<double> wall, cpu;
    wall.reserve(1 << 16);
    cpu.reserve(1 << 16);
    int64_t frames = 0, presses = 0, pressAllocs = 0;
    const int64_t allocStart = AllocationCounter::Count();
    AllocationCounter::SetTracing(AllocationCounter::TracingRequested());
    for (auto _ : state) {
        const int64_t before = AllocationCounter::Count();
        const auto t0 = Clock::now();
        const double c0 = CpuMicros();
        const bool pressed = rig.Frame();
        cpu.push_back(CpuMicros() - c0);
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (pressed) ++presses, pressAllocs += AllocationCounter::Count() - before;
        ++frames;
    }
    const int64_t allocs = AllocationCounter::Count() - allocStart;
    if (AllocationCounter::TracingRequested()) AllocationCounter::PrintSites();
    AllocationCounter::SetTracing(false);
    // A skill press saves the player's record (SQLite) and logs analytics and app events; those
    // services allocate by their nature, so presses are counted on their own.
    const int64_t playAllocs = allocs - pressAllocs;
    state.counters["p50_us"] = Percentile(wall, 0.5);
    state.counters["p99_us"] = Percentile(wall, 0.99);
    state.counters["cpu_p50_us"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpu, 0.99);
    state.counters["warmup_frames"] = warmFrames;
    state.counters["warmup_allocs"] = static_cast<double>(warmAllocs);
    state.counters["hit_kinds"] = rig.kindsSeen;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(playAllocs) / frames : 0;
    state.counters["allocs"] = static_cast<double>(playAllocs);
    state.counters["presses"] = static_cast<double>(presses);
    state.counters["allocs_per_press"] = presses ? static_cast<double>(pressAllocs) / presses : 0;
    state.counters["hits_given"] = rig.hitsGiven;
    state.counters["hits_taken"] = rig.hitsTaken;
    state.counters["new_effects"] = EffectObjects() - effectsAfterWarmUp;
    state.counters["effects"] = EffectObjects();
    // The goal is none at all in steady play: the check shows in the table's label column.
    state.counters["counts_malloc"] = AllocationCounter::CountsMalloc() ? 1 : 0;
    state.SetLabel(playAllocs == 0 ? "alloc check: none"
                                   : "alloc check: FAILED, " + std::to_string(playAllocs) + " in " +
                                         std::to_string(frames) + " frames");
    GameplayManager* m = GameplayManager::Instance();
    state.counters["enemies"] = m ? (m->Enemy_1 ? 1 : 0) + (m->Enemy_2 ? 1 : 0) : 0;
}
// Two minutes of play at 60 frames a second.
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(7200);

// The physics of the match against bare Box2D stepping the same bodies. Before each measurement
// a real frame runs, so the fight goes on (fighters steer, hit, drop and pick up weapons) and the
// bodies are awake and moving as in play. Then the match's world takes two steps, the order
// changing every time so that neither finds the caches the other warmed:
//  - the engine's step: the pose sync before, Box2D with the engine's contact listener, the poses
//    written back, the contact events collected (engine_us);
//  - then the game's contact handlers receive the events (handlers_us; this also covers the
//    events of the bare step, which wait for the engine's);
//  - a bare step: b2World::Step on the same world, nothing else (bare_us). Box2D calls the
//    engine's listener for the contacts that begin or end in it (events_per_step says how
//    rarely); everything else in it is Box2D's own.
// ratio is engine / bare; ratio_with_handlers adds the handlers to the engine's side.
//
// (A copy of the world in a second b2World, set to the engine world's poses before each step,
// would keep even the listener out, but placing every body by SetTransform refits its broadphase
// box without the motion prediction of a step, which makes the copy's steps dearer than the
// original's and the comparison unfair to Box2D's favour.)
void BM_PhysicsShare(benchmark::State& state) {
    MatchRig rig;
    for (int i = 0; i < 600; ++i)
        rig.Frame();
    GameplayManager* match = GameplayManager::Instance();
    if (!match || !match->Player) {
        state.SkipWithError("no match");
        return;
    }
    tw::PhysicsSystem& physics = tw::PhysicsSystem::Get();
    constexpr float kDt = 0.02f;
    double engine = 0, handlers = 0, bare = 0;
    int64_t steps = 0, events = 0, awake = 0;
    int bodies = 0, joints = 0;
    std::vector<tw::ContactEvent> stepEvents, late;
    for (auto _ : state) {
        rig.Frame();
        rig.KeepEveryoneStanding();
        GameplayManager* m = GameplayManager::Instance();
        if (!m || !m->Player) break;
        tw::PhysicsWorld& w = physics.WorldFor(*m->Player.Get());
        b2World& world = w.world();
        bodies = world.GetBodyCount();
        joints = world.GetJointCount();
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake() && b->GetType() != b2_staticBody;

        auto bareStep = [&] {
            const double t0 = CpuMicros();
            world.Step(kDt, physics.velocityIterations, physics.positionIterations);
            bare += CpuMicros() - t0;
        };
        if (steps % 2 == 1) bareStep();
        const double t0 = CpuMicros();
        w.PrepareStep(kDt);
        w.Step(kDt, physics.velocityIterations, physics.positionIterations);
        w.TakeEvents(stepEvents);
        const double t1 = CpuMicros();
        if (steps % 2 == 0) bareStep();
        // The bare step's events join the engine step's.
        w.TakeEvents(late);
        stepEvents.insert(stepEvents.end(), late.begin(), late.end());
        const double t2 = CpuMicros();
        tw::PhysicsSystem::Deliver(stepEvents);
        const double t3 = CpuMicros();
        engine += t1 - t0;
        handlers += t3 - t2;
        events += static_cast<int64_t>(stepEvents.size());
        ++steps;
    }
    state.counters["engine_us"] = steps ? engine / steps : 0;
    state.counters["handlers_us"] = steps ? handlers / steps : 0;
    state.counters["bare_us"] = steps ? bare / steps : 0;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
    state.counters["ratio_with_handlers"] = bare > 0 ? (engine + handlers) / bare : 0;
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
    state.counters["awake_bodies"] = steps ? static_cast<double>(awake) / steps : 0;
    state.counters["events_per_step"] = steps ? static_cast<double>(events) / steps / 2 : 0;
}
BENCHMARK(BM_PhysicsShare)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
