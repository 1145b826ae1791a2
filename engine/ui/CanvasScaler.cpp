/*
 * Blends the width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/PortableMath.h"

namespace tw {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = Mathf::Log2(screen.x / reference_.x);
    float logH = Mathf::Log2(screen.y / reference_.y);
    // Ratios 2 and 0.5 at match 0.5 give logs 1 and -1, hence scale 1.
    return Mathf::Exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(match_)));
}

}  // namespace tw
