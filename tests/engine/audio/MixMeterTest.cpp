#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/MixMeter.h"

using namespace tw;

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(float hz, double seconds, float amplitude, int channels) {
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> v(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[f * channels + c] =
                amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * f / kRate));
    return v;
}

}  // namespace

// The reference points of BS.1770: a 1 kHz sine reads its RMS level per channel, summed over
// the channels (so a 0 dBFS sine on one channel is -3.01 LUFS).
TEST(MixMeterTest, LoudnessOfReferenceSines) {
    struct Case {
        float amplitude;
        int channels;
        double lufs;
    };
    for (Case c : {Case{1.f, 1, -3.01}, Case{0.1f, 2, -20.0}, Case{0.0708f, 2, -23.0}}) {
        SCOPED_TRACE(std::to_string(c.amplitude) + " x" + std::to_string(c.channels));
        const MixReading r = MeasureMix(Sine(1000, 5, c.amplitude, c.channels), c.channels, kRate);
        EXPECT_NEAR(r.integratedLufs, c.lufs, 0.1);
        EXPECT_NEAR(r.maxMomentaryLufs, c.lufs, 0.1);
        std::vector<float> s = Sine(1000, 5, c.amplitude, c.channels);
        EXPECT_NEAR(MeanLoudness(s.data(), s.size() / c.channels, c.channels, kRate), c.lufs, 0.1);
        EXPECT_NEAR(r.peak, c.amplitude, 1e-3);
        EXPECT_NEAR(r.dc[0], 0, 1e-3);
    }
}

TEST(MixMeterTest, GatesLeaveSilenceAndQuietPartsOut) {
    // 5 s at -20 LUFS, 10 s of silence, 5 s 30 dB quieter: the silence falls under the absolute
    // gate and the quiet part under the relative one, so the reading stays -20.
    std::vector<float> v = Sine(1000, 5, 0.1f, 2);
    v.resize(v.size() + 10 * kRate * 2, 0.f);
    const std::vector<float> quiet = Sine(1000, 5, 0.00316f, 2);
    v.insert(v.end(), quiet.begin(), quiet.end());
    const MixReading r = MeasureMix(v, 2, kRate);
    EXPECT_NEAR(r.integratedLufs, -20.0, 0.2);
    EXPECT_EQ(r.dropOuts, 1);
    EXPECT_NEAR(r.seconds, 20.0, 1e-3);
    EXPECT_EQ(MeasureMix(std::vector<float>(kRate * 2, 0.f), 2, kRate).integratedLufs, -70);
}

TEST(MixMeterTest, CountsClippingDcDropOutsAndCutEnds) {
    std::vector<float> v = Sine(200, 1, 1.2f, 1);
    for (float& x : v)
        x = std::clamp(x + 0.1f, -1.f, 1.f);
    // Three gaps of 30 ms inside, then a cut at full level into silence.
    for (double at : {0.2, 0.4, 0.6})
        std::fill_n(v.begin() + static_cast<size_t>(at * kRate), kRate * 3 / 100, 0.f);
    const size_t cut = static_cast<size_t>(0.9 * kRate) + kRate / 800;  // a quarter period in
    std::fill(v.begin() + cut, v.end(), 0.f);
    const MixReading r = MeasureMix(v, 1, kRate);
    EXPECT_GT(r.clippedSamples, 1000u);
    EXPECT_GT(r.dc[0], 0.05);
    EXPECT_EQ(r.dropOuts, 3);
    EXPECT_GT(r.edgeIntoSilence, 0.9f);
    EXPECT_EQ(r.peak, 1.f);
}
