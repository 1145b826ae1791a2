#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

class GameObject;
class Collider2D;
class Rigidbody2D;

// What a behaviour learns about a contact that began during the last physics step.
struct Collision2D {
    Ref<GameObject> gameObject;     // the other object
    Ref<Collider2D> collider;       // the other collider
    Ref<Collider2D> otherCollider;  // this side's collider
    Ref<Rigidbody2D> rigidbody;     // the other body (may be empty)
    Vec2 point;
    Vec2 normal;
    Vec2 relativeVelocity;
};

}  // namespace tw
