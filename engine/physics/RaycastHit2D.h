#pragma once
#include "engine/core/Math.h"

namespace tw {

class Collider2D;

// Result of a ray cast; the collider pointer is for immediate use only (keep a Ref across calls).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace tw
