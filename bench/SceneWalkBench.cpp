// The cost the drawing walk adds per object that draws nothing (game logic objects, limbs' joints),
// with the null presentation the headless game uses.
#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Presentation.h"

using namespace tw;

namespace {
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
}  // namespace

static void BM_FrameWithNullPresentation(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>(1.0 / 60.0));
    PresentationSettings settings;
    settings.mode = PresentationMode::Null;
    InstallPresentation(engine, settings);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("o").AddComponent<Spinner>();
    engine.Frame();
    for (auto _ : state)
        engine.Frame();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithNullPresentation)->Arg(1000);

BENCHMARK_MAIN();
