#pragma once
#include <array>
#include <cstddef>

#include "engine/core/Math.h"

namespace tw {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where filling starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right,
// Top, Left (the point on the rim the sweep starts from).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A radial fill's outline: at most the centre, the start, four corners and the end. A value, so
// that a countdown ring redrawn every frame costs no heap allocation.
struct FillPolygon {
    static constexpr size_t kMaxPoints = 7;
    std::array<Vec2, kMaxPoints> points{};
    size_t count = 0;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Vec2& operator[](size_t i) const { return points[i]; }
    const Vec2& back() const { return points[count - 1]; }
    const Vec2* begin() const { return points.data(); }
    const Vec2* end() const { return points.data() + count; }
    void push_back(Vec2 p) {
        if (count < kMaxPoints) points[count++] = p;
    }
};

namespace FillGeometry {
// The part of `rect` a radial fill of `amount` (0..1) covers: a polygon fanning out from the
// centre (first point) along the rectangle's edge, in order. Empty for amount <= 0.
FillPolygon Radial360(Rect rect, float amount, FillOrigin origin, bool clockwise);
// The covered part of `rect` for a horizontal or vertical fill.
Rect Linear(Rect rect, float amount, FillMethod method, FillOrigin origin);
}  // namespace FillGeometry

}  // namespace tw
