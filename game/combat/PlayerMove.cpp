/*
 * Normalises every stick vector, so a slight push moves the object as fast as a full one, and
 * keeps the heading in radians and degrees: (0, 2) gives 90 degrees.
 */
#include "game/combat/PlayerMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

void PlayerMove::Awake() {
    rig = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
}

void PlayerMove::OnMove(tw::Vec2 pos) {
    const tw::Vec2 step = pos.Normalized() * 0.5f * tw::Time::deltaTime();
    transform().Translate(transform().TransformDirection(step));
    atan2 = tw::Mathf::Atan2(pos.y, pos.x);
    angle = atan2 * 57.29578f;
}
