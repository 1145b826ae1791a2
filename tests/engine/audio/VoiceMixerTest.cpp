/*
 * Checks the sound of mixed voices sample by sample, rendering into memory instead of to a device.
 * A test plays clips into an OfflineAudioMixer, moves its time on with Advance, and reads the
 * interleaved result from output or, where only the latest stretch matters, from Take. Time moves
 * only through Advance, so the calls between two advances act at the same moment. Helpers build
 * sines and hits with known peaks and measure the largest sample and the largest step, while
 * MeasureMix adds the counts of clipped samples and cut edges.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/audio/MixMeter.h"
#include "engine/audio/OfflineAudioMixer.h"
#include "engine/audio/Synth.h"

using namespace tw;

namespace {

constexpr int kRate = 44100;
// 10^(-1/20) is 0.8913, so the rounded bound is very slightly the stricter one.
constexpr float kCeiling = 0.891f;  // -1 dBFS

// A sine of `seconds` at `amplitude`, starting at `phase` (radians).
ClipRef Sine(float hz, double seconds, float amplitude, double phase = 0, int rate = kRate) {
    // The fraction of a sample is dropped: 0.2025 s at 44100 Hz is 8930.25, giving 8930 samples.
    std::vector<float> v(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] =
            amplitude * static_cast<float>(std::sin(phase + 2 * std::numbers::pi * hz * i / rate));
    return AudioClip::FromFloat("sine", std::move(v), rate);
}

// A hit as the game makes them: a noisy burst with a low thump, peaking at `peak`.
ClipRef Hit(float peak, uint32_t seed) {
    Synth::Buffer b = Synth::Render(Synth::Noise{.duration = 0.15f,
                                                 .amplitude = 1.f,
                                                 .color = Synth::NoiseColor::LowPass,
                                                 .cutoff = 3000.f,
                                                 .seed = seed},
                                    kRate);
    Synth::MixInto(b,
                   Synth::Render(Synth::Tone{.wave = Synth::Wave::Sine,
                                             .frequency = 180,
                                             .endFrequency = 60,
                                             .duration = 0.15f,
                                             .amplitude = 1.f},
                                 kRate),
                   0);
    // Noise and thump each have amplitude 1, so their sum may reach 2; scaling it afterwards makes
    // `peak` the true peak of the clip.
    Synth::Normalize(b, peak);
    return Synth::ToClip(b, "hit");
}

// Gives 0 for an empty buffer as well as for a silent one.
float MaxAbs(const std::vector<float>& v) {
    float m = 0;
    for (float x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

// The largest step between neighbouring samples of one channel.
float MaxJump(const std::vector<float>& v, int channels) {
    float m = 0;
    // Samples are interleaved, so the previous sample of the same channel lies `channels` back: in
    // stereo, index 2 is compared with 0 and 3 with 1. Comparing direct neighbours would measure
    // left against right.
    for (size_t i = channels; i < v.size(); ++i)
        m = std::max(m, std::fabs(v[i] - v[i - channels]));
    return m;
}

}  // namespace

TEST(VoiceMixerTest, StackedLoudSoundsNeverPassTheCeiling) {
    struct Case {
        const char* name;
        int voices;
        float peak;
        float startGap;  // seconds between starts
    };
    for (const Case& c :
         {Case{"two hits at once", 2, 0.9f, 0.f}, Case{"eight hits at once", 8, 0.9f, 0.f},
          Case{"hits 2 ms apart", 6, 0.7f, 0.002f},
          Case{"full-scale hits 5 ms apart", 12, 1.f, 0.005f}}) {
        SCOPED_TRACE(c.name);
        // A new mixer for each case, so that neither output nor limiter gain carries over from the
        // one before.
        OfflineAudioMixer mixer(kRate, 2);
        mixer.Play(Sine(60, 2.0, 0.6f), {.loop = true});  // music underneath
        // The music is already running when the hits arrive, so the limiter has to react in the
        // middle of a signal.
        mixer.Advance(0.1);
        for (int i = 0; i < c.voices; ++i) {
            // Each hit gets its own seed, so the noise differs between voices. Eight hits at 0.9
            // could add up to 7.2 before limiting, on top of the music's 0.6.
            mixer.Play(Hit(c.peak, 10 + i), {});
            mixer.Advance(c.startGap);
        }
        // Long enough for the last 0.15 s hit to end and for the limiter to let go, so the
        // recovery is checked too.
        mixer.Advance(0.5);
        const std::vector<float>& out = mixer.output();
        EXPECT_LE(MaxAbs(out), kCeiling);
        const MixReading r = MeasureMix(out, 2, kRate);
        EXPECT_EQ(r.clippedSamples, 0u);
    }
}

TEST(VoiceMixerTest, AQuietMixPassesUnchanged) {
    // Under the limiter's threshold the output is the clip itself, only delayed.
    OfflineAudioMixer mixer(kRate, 1);
    ClipRef clip = Sine(440, 0.5, 0.5f);
    mixer.Play(clip, {});
    mixer.Advance(0.6);
    const std::vector<float>& out = mixer.output();
    const std::vector<float>& in = clip->floatSamples();
    // Finds the first sample that is not zero. The sine starts at exactly 0, so this is input
    // sample 1, not 0: with a delay of 64 samples, lag comes out as 65. That is why input i is
    // looked up at i + lag - 1 below.
    size_t lag = 0;
    while (lag < out.size() && out[lag] == 0.f)
        ++lag;
    // 200 samples are about 4.5 ms. An output that is silent throughout fails here too, since lag
    // then reaches its size.
    ASSERT_LT(lag, 200u);
    // Past the start's short de-click rise and before the end's fall: sample for sample.
    float worst = 0;
    for (size_t i = 400; i + 400 < in.size(); ++i)
        worst = std::max(worst, std::fabs(out[i + lag - 1] - in[i]));
    EXPECT_LT(worst, 1e-5f);
}

// Every way a sound starts or stops: no step between samples bigger than the wave's own.
TEST(VoiceMixerTest, StartsStopsAndPausesHaveNoJumps) {
    // 100 Hz at 0.8 steps by at most 0.011 a sample; a cut would step by up to 0.8.
    struct Case {
        const char* name;
        std::function<void(OfflineAudioMixer&, ClipRef)> run;
    };
    const std::vector<Case> cases = {
        {"starts at its crest",
         [](OfflineAudioMixer& m, ClipRef) {
             // A phase of a quarter turn makes the very first sample 0.8, the worst place to start
             // without a rise.
             m.Play(Sine(100, 0.5, 0.8f, std::numbers::pi / 2), {});
             m.Advance(0.3);
         }},
        {"a clip that ends at its crest",
         [](OfflineAudioMixer& m, ClipRef) {
             m.Play(Sine(100, 0.2025, 0.8f), {});  // ends a quarter period in: at 0.8
             m.Advance(0.3);
         }},
        {"stopped",
         [](OfflineAudioMixer& m, ClipRef loop) {
             const VoiceId v = m.Play(loop, {.loop = true});
             m.Advance(0.2);
             m.Stop(v);
             m.Advance(0.1);
         }},
        {"faded out",
         [](OfflineAudioMixer& m, ClipRef loop) {
             // The 0.1 s fade in is over before the fade out begins at 0.3 s, so the two do not
             // overlap.
             const VoiceId v = m.Play(loop, {.loop = true, .fadeIn = 0.1f});
             m.Advance(0.3);
             m.FadeOut(v, 0.12f);
             m.Advance(0.2);
         }},
        {"volume steps",
         [](OfflineAudioMixer& m, ClipRef loop) {
             const VoiceId v = m.Play(loop, {.loop = true});
             m.Advance(0.1);
             m.SetVolume(v, 0.f);
             m.Advance(0.1);
             m.SetVolume(v, 1.f);
             m.Advance(0.1);
         }},
        {"paused and resumed",
         [](OfflineAudioMixer& m, ClipRef loop) {
             m.Play(loop, {.loop = true});
             m.Advance(0.2);
             m.SetPaused(true);
             m.Advance(0.2);
             m.SetPaused(false);
             m.Advance(0.2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineAudioMixer mixer(kRate, 2);
        // One second is longer than the 0.6 s of the longest case, so the loop's seam is never
        // reached and cannot add a step of its own.
        c.run(mixer, Sine(100, 1.0, 0.8f));
        const std::vector<float>& out = mixer.output();
        ASSERT_FALSE(out.empty());
        // The wave's own steepest step is 0.8 * 2 * pi * 100 / 44100, about 0.0114, so 0.02 leaves
        // a little room for ramps and is still far below a cut.
        EXPECT_LT(MaxJump(out, 2), 0.02f);
        EXPECT_LT(MeasureMix(out, 2, kRate).edgeIntoSilence, 0.02f);
    }
}

TEST(VoiceMixerTest, FadesTakeTheirTimeAndStoppedVoicesAreGone) {
    OfflineAudioMixer mixer(kRate, 1);
    const VoiceId v = mixer.Play(Sine(100, 1.0, 0.8f), {.loop = true});
    mixer.Advance(0.2);
    mixer.FadeOut(v, 0.1f);
    EXPECT_FALSE(mixer.IsSounding(v));  // on its way out at once
    // Throws away the full-level sound from before the fade, which would otherwise set the peak
    // measured next.
    mixer.Take();
    mixer.Advance(0.05);
    // The peak over the first 0.05 s of the fade, not the level at its midpoint.
    const float halfway = MaxAbs(mixer.Take());
    EXPECT_GT(halfway, 0.3f);  // still audible half way through
    // Brings the total to 0.11 s, past the 0.1 s fade and the limiter's short delay. What remains
    // of the tail is discarded, so the next stretch must be exactly zero.
    mixer.Advance(0.06);
    mixer.Take();
    mixer.Advance(0.1);
    EXPECT_EQ(MaxAbs(mixer.Take()), 0.f);

    // A pause holds the voice where it was; playing on resumes it.
    const VoiceId w = mixer.Play(Sine(100, 0.3, 0.8f), {});
    mixer.Advance(0.1);
    mixer.SetPaused(true);
    // Far longer than the 0.3 s clip: the voice would be over if its position moved on during the
    // pause. With 0.1 s played before it, 0.2 s is left to resume.
    mixer.Advance(2.0);
    EXPECT_TRUE(mixer.IsSounding(w));
    mixer.Take();
    mixer.SetPaused(false);
    mixer.Advance(0.1);
    EXPECT_GT(MaxAbs(mixer.Take()), 0.5f);
}

TEST(VoiceMixerTest, ClipsAtOtherRatesAndLayoutsPlayAtTheirPitchAndLength) {
    struct Case {
        int rate;
        int channels;
    };
    for (Case c : {Case{22050, 1}, Case{48000, 1}, Case{44100, 2}, Case{22050, 2}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz x" + std::to_string(c.channels));
        // The frame count is cut to a whole number before it is multiplied by the channels, so the
        // buffer never ends in half a frame.
        std::vector<float> v(static_cast<size_t>(0.5 * c.rate) * c.channels);
        for (size_t f = 0; f < v.size() / c.channels; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
                v[f * c.channels + ch] =
                    0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 200 * f / c.rate));
        OfflineAudioMixer mixer(kRate, 2);
        mixer.Play(AudioClip::FromFloat("clip", v, c.rate, c.channels), {});
        mixer.Advance(1.0);
        const std::vector<float>& out = mixer.output();
        // Length: sound for half a second, then silence.
        size_t last = 0;
        int crossings = 0;
        for (size_t f = 1; f < out.size() / 2; ++f) {
            if (std::fabs(out[f * 2]) > 1e-4f) last = f;
            // Adds one when the left channel changes sign between two frames; zero counts as
            // positive, so the silence after the clip adds one at most.
            crossings += (out[f * 2 - 2] < 0) != (out[f * 2] < 0);
        }
        // Length and crossings are needed together. A 22050 Hz clip played without conversion
        // would still cross zero about 200 times, but within 0.25 s, an octave too high.
        EXPECT_NEAR(static_cast<double>(last) / kRate, 0.5, 0.01);
        EXPECT_NEAR(crossings, 200, 4);  // 100 periods of 200 Hz
    }
}
