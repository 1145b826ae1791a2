/*
 * Maps between screen pixels and a rectangle's local space through its world matrix; the hit test
 * runs in local space, where the rectangle stays axis-aligned even when rotated on screen.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/ui/RectTransform.h"

namespace tw {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen,
                                                              Vec2& local) {
    Affine m = Affine::World(rt);
    // A determinant near zero means there is no usable inverse; `local` is then left as it was.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rt, screen, local) && rt.rect().Contains(local);
}

Vec2 RectTransformUtility::ScreenCenter(const RectTransform& rt) {
    Rect r = rt.rect();
    return Affine::World(rt).Apply(r.Center());
}

Rect RectTransformUtility::ScreenBounds(const RectTransform& rt) {
    Vec2 c[4];
    rt.GetWorldCorners(c);
    return Rect::Enclosing(c);
}

}  // namespace tw
