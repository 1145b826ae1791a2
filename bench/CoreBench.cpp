// Per-item cost of the frame loop's busiest paths: behaviour updates, routine resumes, tween steps,
// and finding a system by its type.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

using namespace tw;

namespace {
// A bare engine: only the frame loop and the objects under test, no backends walking the scene.
struct BareApp {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame();
    }
};

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

struct Waiter : Behaviour {
    // Has no end, so the routines started before timing stay alive for the whole run. The figures
    // count one resume per routine per frame.
    Routine Loop() {
        for (;;)
            co_await WaitForSeconds{0.0f};
    }
};

// Each N makes a distinct type, which a lookup by type needs in order to tell the systems apart.
template <int N>
struct NumberedSystem : EngineSystem {};

// The comma fold adds the systems in order, 0 first, so with twelve of them NumberedSystem<11>
// goes in last.
template <int... N>
void InstallNumbered(Engine& engine, std::integer_sequence<int, N...>) {
    (engine.AddSystem(std::make_unique<NumberedSystem<N>>()), ...);
}

}  // namespace

// The lookup behind RenderSystem::Find, AudioSystem::Current and the rest, with as many systems
// installed as a running game has, asking for the one installed last.
static void BM_GetSystem(benchmark::State& state) {
    BareApp app;
    InstallNumbered(app.engine, std::make_integer_sequence<int, 12>{});
    for (auto _ : state)
        benchmark::DoNotOptimize(app.engine.GetSystem<NumberedSystem<11>>());
}
BENCHMARK(BM_GetSystem);

static void BM_BehaviourUpdate(benchmark::State& state) {
    BareApp app;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("o").AddComponent<Spinner>();
    // Two frames run untimed, so that work done only on an object's first frames stays out of the
    // measurement.
    app.Step(2);
    for (auto _ : state)
        app.Step();
    state.SetItemsProcessed(state.iterations() * n);
    // Rate and invert together turn items per second into seconds per item: 1000 updates in a 20
    // µs frame show as 20 ns. The frame's fixed cost is spread over the items too.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdate)->Arg(1000);

static void BM_RoutineResume(benchmark::State& state) {
    BareApp app;
    const int n = static_cast<int>(state.range(0));
    auto& host = GameObject::Create("h").AddComponent<Waiter>();
    for (int i = 0; i < n; ++i)
        host.StartRoutine(host.Loop());
    app.Step(2);
    for (auto _ : state)
        app.Step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

static void BM_TweenStep(benchmark::State& state) {
    BareApp app;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& g = GameObject::Create("t");
        // Looping keeps the tweens alive. One that ran just once for its 1 s would be over after
        // about 60 frames of 1/60 s, and later iterations would step nothing.
        Tweens::LocalMove(g.transform(), {10, 10}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    app.Step(2);
    for (auto _ : state)
        app.Step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(1000);

// The baseline: what a frame costs with no objects. Compare it with the benchmarks above to see
// how much of their time belongs to the items.
static void BM_EmptyFrame(benchmark::State& state) {
    BareApp app;
    for (auto _ : state)
        app.Step();
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK_MAIN();
