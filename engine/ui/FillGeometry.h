#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace tw {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where filling starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right,
// Top, Left (the point on the rim the sweep starts from).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

namespace FillGeometry {
// The part of `rect` a radial fill of `amount` (0..1) covers: a polygon fanning out from the
// centre (first point) along the rectangle's edge, in order. Empty for amount <= 0.
std::vector<Vec2> Radial360(Rect rect, float amount, FillOrigin origin, bool clockwise);
// The covered part of `rect` for a horizontal or vertical fill.
Rect Linear(Rect rect, float amount, FillMethod method, FillOrigin origin);
}  // namespace FillGeometry

}  // namespace tw
