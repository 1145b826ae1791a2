#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {
class Rigidbody2D;
}

// A plain mover for a joystick's move event: slides its object along its own axes at half a
// unit per second and remembers the direction.
class PlayerMove : public tw::Behaviour {
public:
    tw::Ref<tw::Rigidbody2D> rig;
    float atan2 = 0;  // radians
    float angle = 0;  // degrees

    void Awake() override;
    void OnMove(tw::Vec2 pos);
};
