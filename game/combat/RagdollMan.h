#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {
class Rigidbody2D;
}
class CharacterManager;

// The player's mover: every physics step the joystick drags the root body through the air at
// `force` units per second in the stick's direction, whatever the deflection, and the limbs
// swing after it. Stick input is ignored during a collision window and once the match's end is
// announced; after the end the root is held still.
class RagdollMan : public tw::Behaviour {
public:
    // --- settings ---
    float force = 100;

    tw::Ref<tw::Rigidbody2D> rootBody;
    tw::Ref<CharacterManager> characterManager;

    void Start() override;
    void FixedUpdate() override;

    void OnMove(tw::Vec2 pos);
    void SetGravityScale(int a, int b);
};
