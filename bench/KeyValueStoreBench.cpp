// The reward clock writes its minute count every frame; the store must absorb that. Each
// iteration is one frame: the frame's writes, then the end-of-frame commit. A run is 10 s of
// frames at 60 fps. Goal: well under 0.1 ms per frame, and never more than one commit per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace {

constexpr int kFrames = 600;

// A store in a fresh folder of its own, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-kvbench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchStore() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    std::string Path() const { return dir_ + "/tumbleweld.db"; }

private:
    std::string dir_;
};

void Report(benchmark::State& state, const tw::KeyValueStore& store, int64_t commitsBefore,
            int64_t changedFrames) {
    const int64_t commits = store.CommitCount() - commitsBefore;
    state.counters["commits"] = static_cast<double>(commits);
    state.counters["commits_per_changed_frame"] =
        changedFrames ? static_cast<double>(commits) / static_cast<double>(changedFrames) : 0.0;
    if (commits > changedFrames) state.SkipWithError("more than one commit per changed frame");
}

// One key changes every frame, as "TR_TOTAL_MINUTES" does while the minute count climbs.
void BM_OneKeyChangedEveryFrame(benchmark::State& state) {
    ScratchStore scratch;
    tw::KeyValueStore store(scratch.Path());
    const int64_t before = store.CommitCount();
    int frame = 0;
    for (auto _ : state) {
        store.SetInt("TR_TOTAL_MINUTES", ++frame);
        store.CommitFrame();
    }
    Report(state, store, before, frame);
}
BENCHMARK(BM_OneKeyChangedEveryFrame)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// The same write every frame: what most frames of the game do, and it must cost no commit.
void BM_SameValueEveryFrame(benchmark::State& state) {
    ScratchStore scratch;
    tw::KeyValueStore store(scratch.Path());
    store.SetInt("TR_TOTAL_MINUTES", 42);
    store.CommitFrame();
    const int64_t before = store.CommitCount();
    for (auto _ : state) {
        store.SetInt("TR_TOTAL_MINUTES", 42);
        store.CommitFrame();
    }
    Report(state, store, before, 0);
}
BENCHMARK(BM_SameValueEveryFrame)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// A busier frame: the player record saved whole plus a few timers, all in one commit.
void BM_RecordAndTimersEveryFrame(benchmark::State& state) {
    ScratchStore scratch;
    tw::KeyValueStore store(scratch.Path());
    const std::string record(2000, 'r');
    const int64_t before = store.CommitCount();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        store.SetString("USER_DATA", record + std::to_string(frame));
        store.SetInt("TR_TOTAL_MINUTES", frame);
        store.SetString("DR_LAST_DAY", "2026-03-08T14:05:09.1234567+05:45");
        store.SetFloat("TR_TOAL_PLAYTIME", static_cast<float>(frame) / 60.0f);
        store.CommitFrame();
    }
    Report(state, store, before, frame);
}
BENCHMARK(BM_RecordAndTimersEveryFrame)
    ->Iterations(kFrames)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
