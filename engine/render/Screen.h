#pragma once
#include "engine/core/Math.h"

namespace tw {

// Pixels at each side of the screen that cut-outs (camera notch, punch hole) and rounded corners
// take; controls belong inside them.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

// Size of the game's drawing surface in pixels (the window's, or the offscreen target's).
namespace Screen {
Vec2 size();
inline float width() {
    return size().x;
}
inline float height() {
    return size().y;
}
// The insets the platform reports (none on desktop); the render system keeps them, read from its
// display source.
ScreenInsets safeInsets();
// Pixels per density-independent pixel (Android's dp: 160 to the inch); 1 on desktop.
float density();
// The screen minus its insets, in the pixels canvases lay out in: x from the left edge, y down
// from the top edge.
Rect safeArea();
}  // namespace Screen

}  // namespace tw
