#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameManager.h"

namespace tw {
class FixedJoint2D;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace tw

// On a limb: weightless while the player steers, so the limb trails after the dragged root, and
// back under gravity when the stick is let go. The steering event is global, so every rigged
// limb in the match follows the player's stick.
class RigControl : public tw::Behaviour {
public:
    tw::Ref<tw::Rigidbody2D> rig;
    tw::Ref<tw::HingeJoint2D> hingeJoint;
    tw::Ref<tw::FixedJoint2D> fixedJoint;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeRig();

private:
    GameManager::Touch::Token moveToken_;
};
