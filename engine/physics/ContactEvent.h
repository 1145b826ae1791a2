#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

class Collider2D;

// A touch that began during a step, kept until the step is over and then delivered.
struct ContactEvent {
    Ref<Collider2D> a, b;
    Vec2 point;
    Vec2 normal;            // from a towards b
    Vec2 relativeVelocity;  // b's velocity relative to a at the contact point
    bool trigger = false;
};

}  // namespace tw
