/*
 * Maps linear progress to eased progress with a formula per curve. Evaluate answers both ends
 * itself and sends what lies strictly between them through a switch. The three bounce curves share
 * one helper, written for the Out direction and mirrored for the others. Nothing is kept between
 * calls, so a result depends on the arguments alone.
 */
#include "engine/core/Ease.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/PortableMath.h"

namespace tw {

namespace {
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point. n1 is d1 squared, so
// neighbouring arcs meet at 1: half a unit of 1/d1 from its centre the second gives 0.25 + 0.75.
// Changing one constant alone opens a jump.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.f / d1) return n1 * t * t;
    if (t < 2.f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // The formulas alone would miss the ends: InExpo at 0 gives 2^-10, about 0.001. These returns
    // also keep the square roots of the Circ curves from negative arguments.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - Mathf::Cos(t * Mathf::PI / 2);
        case Ease::OutSine:
            return Mathf::Sin(t * Mathf::PI / 2);
        case Ease::InOutSine:
            return -(Mathf::Cos(Mathf::PI * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half is the first one mirrored: t = 0.25 gives 0.125 and t = 0.75 gives 1
            // - 0.25 / 2 = 0.875. The other power curves pair up the same way.
            return t < 0.5f ? 2 * t * t : 1 - Mathf::Pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - Mathf::Pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - Mathf::Pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - Mathf::Pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * Mathf::Pow(t, 4.f) : 1 - Mathf::Pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return Mathf::Pow(t, 5.f);
        case Ease::OutQuint:
            return 1 - Mathf::Pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * Mathf::Pow(t, 5.f) : 1 - Mathf::Pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            return Mathf::Pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - Mathf::Pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Mathf::Pow(2.f, 20 * t - 10) / 2
                            : (2 - Mathf::Pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - Mathf::Pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InElastic: {
            constexpr float c4 = 2 * Mathf::PI / 3;
            // Near t = 1 the sine's angle approaches -0.75 * c4, a quarter turn back, so the
            // negated product arrives at 1.
            return -Mathf::Pow(2.f, 10 * t - 10) * Mathf::Sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2 * Mathf::PI / 3;
            return Mathf::Pow(2.f, -10 * t) * Mathf::Sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutElastic: {
            constexpr float c5 = 2 * Mathf::PI / 4.5f;
            return t < 0.5f
                       ? -(Mathf::Pow(2.f, 20 * t - 10) * Mathf::Sin((20 * t - 11.125f) * c5)) / 2
                       : (Mathf::Pow(2.f, -20 * t + 10) * Mathf::Sin((20 * t - 11.125f) * c5)) / 2 +
                             1;
        }
        case Ease::InBack:
            // Dips below 0 before rising, about -0.088 at t = 0.5, so callers must accept results
            // outside [0, 1].
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c2 = kBack * 1.525f;
            return t < 0.5f ? (Mathf::Pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (Mathf::Pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Both halves call the helper with 0 at t = 0.5 and meet at 0.5.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no named enumerator; progress then stays linear.
    return t;
}

}  // namespace tw
