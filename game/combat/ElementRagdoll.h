#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Collider2D;
class Rigidbody2D;
}  // namespace tw

// Marks a limb of a ragdoll; it keeps the limb's body at hand and reacts to nothing.
class ElementRagdoll : public tw::Behaviour {
public:
    tw::Ref<tw::Rigidbody2D> rig;

    void Start() override;
    void AddForce() {}
    void OnTriggerEnter2D(tw::Collider2D&) override {}
};
