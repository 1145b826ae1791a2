#pragma once
#include "engine/core/Math.h"

namespace tw {

class RectTransform;

namespace RectTransformUtility {
// Screen pixel (origin top-left) to the rectangle's local space (y up, origin at its pivot).
// False when the rectangle's transform cannot be inverted (scale 0).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);
// Centre of the rectangle in screen pixels.
Vec2 ScreenCenter(const RectTransform& rect);
// Axis-aligned screen bounds of the rectangle.
Rect ScreenBounds(const RectTransform& rect);
}  // namespace RectTransformUtility

}  // namespace tw
