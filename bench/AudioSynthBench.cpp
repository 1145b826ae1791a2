// Cost of the game's synthesized sounds: at start-up the effects and the deferred music clips
// (target: well under 100 ms), and the first play of a music loop, which renders it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio/SdlAudioMixer.h"
#include "engine/audio/Sequence.h"
#include "engine/audio/Synth.h"
#include "game/sound/GameSounds.h"

static void BM_GameEffects(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSounds::MakeEffects());
}
BENCHMARK(BM_GameEffects)->Unit(benchmark::kMillisecond);

static void BM_GameSoundsAll(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSounds::MakeAll());
}
BENCHMARK(BM_GameSoundsAll)->Unit(benchmark::kMillisecond);

static void BM_MenuSong(benchmark::State& state) {
    const tw::Synth::Song song = GameSounds::MenuSong();
    for (auto _ : state)
        benchmark::DoNotOptimize(tw::Synth::RenderSong(song, GameSounds::kSampleRate));
}
BENCHMARK(BM_MenuSong)->Unit(benchmark::kMillisecond);

// First play of a music loop converts it to the device format (44.1 kHz stereo, 16-bit).
static void BM_SdlFirstPlayOfMenuSong(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = tw::SdlAudioMixer::Open();
    if (!mixer) {
        state.SkipWithError("no audio device");
        return;
    }
    const tw::Synth::Buffer song =
        tw::Synth::RenderSong(GameSounds::MenuSong(), GameSounds::kSampleRate);
    for (auto _ : state) {
        state.PauseTiming();
        tw::ClipRef clip = tw::Synth::ToClip(song, "BgMenu");
        state.ResumeTiming();
        mixer->Stop(mixer->Play(clip, {}));
        state.PauseTiming();
        clip.reset();
        mixer->Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SdlFirstPlayOfMenuSong)->Unit(benchmark::kMillisecond);

// The same first play when the loop is the deferred clip the game holds: render and convert.
static void BM_SdlFirstPlayOfDeferredMenuSong(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto mixer = tw::SdlAudioMixer::Open();
    if (!mixer) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tw::ClipRef clip =
            tw::Synth::SongClip(GameSounds::MenuSong(), GameSounds::kSampleRate, 0.7f, "BgMenu");
        state.ResumeTiming();
        mixer->Stop(mixer->Play(clip, {}));
        state.PauseTiming();
        clip.reset();
        mixer->Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SdlFirstPlayOfDeferredMenuSong)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
