#pragma once
#include <cstdint>
#include <random>

namespace tw {

// Seedable random source. Range(int a, int b) is uniform in [a, b); Range(float a, float b) in [a,
// b].
class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.f, 1.f); }

    // The engine's shared source, seeded by the app (--seed) or the test app.
    static Random& Shared();

private:
    std::mt19937_64 engine_;
};

}  // namespace tw
