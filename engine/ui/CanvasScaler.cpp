/*
 * Blends the width and height ratios as logarithms, so twice the width and half the height balance
 * to 1 at 0.5.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace tw {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    return std::exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(match_)));
}

}  // namespace tw
