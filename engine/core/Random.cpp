#include "engine/core/Random.h"

namespace tw {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection on the engine's own 64-bit draws rather than std::uniform_int_distribution, whose
    // mapping each standard library chooses for itself: the same seed gives the same numbers on
    // the desktop (libstdc++) and the phone (libc++), so a run replays alike on both.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t skip = (0 - span) % span;  // 2^64 mod span: the uneven low end is drawn again
    for (;;) {
        const uint64_t x = engine_();
        if (x >= skip) return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
    }
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 random bits mapped onto [0, 1] inclusive at both ends.
    uint64_t bits = engine_() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace tw
