#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

using namespace tw;

TEST(LimiterTest, HoldsTheCeilingAndRecovers) {
    constexpr int kRate = 44100;
    Limiter limiter(kRate, 2);
    // 0.2 s quiet, 0.2 s at four times full scale, 1 s quiet again.
    std::vector<float> v(static_cast<size_t>(1.4 * kRate) * 2);
    for (size_t f = 0; f < v.size() / 2; ++f) {
        const double t = static_cast<double>(f) / kRate;
        const float a = t >= 0.2 && t < 0.4 ? 4.f : 0.3f;
        v[f * 2] = v[f * 2 + 1] = a * static_cast<float>(std::sin(2 * std::numbers::pi * 300 * t));
    }
    limiter.Process(v.data(), v.size() / 2);
    float peak = 0;
    for (float x : v)
        peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 0.891f);
    EXPECT_GT(peak, 0.8f);  // loud stays loud
    // Half a second after the burst the quiet part is back at its own level.
    float tail = 0;
    for (size_t f = static_cast<size_t>(1.0 * kRate); f < v.size() / 2; ++f)
        tail = std::max(tail, std::fabs(v[f * 2]));
    EXPECT_NEAR(tail, 0.3f, 0.01f);
    EXPECT_NEAR(limiter.gain(), 1.f, 0.02f);
}
