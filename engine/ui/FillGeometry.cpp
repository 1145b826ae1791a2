/*
 * Works out the shape of a partly filled rectangle, with y up and no stored state. A radial fill
 * follows the rim from the start angle, through the corners it passes, to the end angle, so its
 * points form a triangle fan around the first one. A linear fill is a strip against one edge.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

namespace {
// Point where a ray from the centre at `deg` (y up, 0 = +x) leaves the rectangle.
Vec2 RimPoint(Rect r, float deg) {
    float a = deg * Mathf::Deg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The axis that reaches its edge first sets the scale. For 200 x 100 at 45 degrees, d is
    // (0.71, 0.71) and k is max(0.0071, 0.0141), so d / k is about (50, 50), on the top edge.
    float k = std::max(std::fabs(d.x) / std::max(hw, 1e-6f), std::fabs(d.y) / std::max(hh, 1e-6f));
    return r.Center() + d / k;
}

float AngleOf(Vec2 v) {
    return std::atan2(v.y, v.x) * Mathf::Rad2Deg;
}
}  // namespace

FillPolygon FillGeometry::Radial360(Rect r, float amount, FillOrigin origin, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return {};
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float start = kStart[static_cast<int>(origin) & 3];
    const float sweep = 360 * amount * (clockwise ? -1 : 1);
    const Vec2 c = r.Center();
    FillPolygon poly;
    poly.push_back(c);
    poly.push_back(RimPoint(r, start));
    // Corners passed on the way, in sweep order.
    const Vec2 corners[4] = {
        {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}};
    struct Hit {
        float along;
        Vec2 p;
    };
    std::array<Hit, 4> hits{};
    size_t hitCount = 0;
    for (Vec2 k : corners) {
        float rel = AngleOf(k - c) - start;
        if (clockwise) rel = -rel;
        // Brings the angle into (0, 360]. For a square filled clockwise from the top by 0.25, the
        // top-right corner gives 45 - 90 = -45, flipped to 45, inside the sweep of 90; the others
        // come to 135, 225 and 315 and stay out.
        while (rel <= 0)
            rel += 360;
        while (rel > 360)
            rel -= 360;
        if (rel < std::fabs(sweep)) hits[hitCount++] = {rel, k};
    }
    // At most four: an insertion sort by the distance along the sweep.
    for (size_t i = 1; i < hitCount; ++i)
        for (size_t j = i; j > 0 && hits[j].along < hits[j - 1].along; --j)
            std::swap(hits[j], hits[j - 1]);
    for (size_t i = 0; i < hitCount; ++i)
        poly.push_back(hits[i].p);
    // A full turn reuses the start point itself, so rounding in the angle maths can't leave a gap.
    if (amount < 1)
        poly.push_back(RimPoint(r, start + sweep));
    else
        poly.push_back(poly[1]);
    return poly;
}

Rect FillGeometry::Linear(Rect r, float amount, FillMethod method, FillOrigin origin) {
    amount = Mathf::Clamp01(amount);
    if (method == FillMethod::Horizontal) {
        float w = r.width * amount;
        return origin == FillOrigin::Right ? Rect{r.x + r.width - w, r.y, w, r.height}
                                           : Rect{r.x, r.y, w, r.height};
    }
    float h = r.height * amount;
    return origin == FillOrigin::Top ? Rect{r.x, r.y + r.height - h, r.width, h}
                                     : Rect{r.x, r.y, r.width, h};
}

}  // namespace tw
