#pragma once
#include "engine/core/Math.h"

namespace tw {

// Size of the game's drawing surface in pixels (the window's, or the offscreen target's).
namespace Screen {
Vec2 size();
inline float width() {
    return size().x;
}
inline float height() {
    return size().y;
}
}  // namespace Screen

}  // namespace tw
