/*
 * Toggles the limb body's gravity scale whenever the global move event fires, reading
 * GameManager's current flag rather than receiving it. The subscription lasts only from OnEnable
 * to OnDisable.
 */
#include "game/combat/RigControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"

void RigControl::Awake() {
    rig = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
    hingeJoint = tw::Ref<tw::HingeJoint2D>(GetComponent<tw::HingeJoint2D>());
    fixedJoint = tw::Ref<tw::FixedJoint2D>(GetComponent<tw::FixedJoint2D>());
}

void RigControl::OnEnable() {
    // Captures a Ref and not a raw pointer, so a call that comes after the component is gone finds
    // null.
    moveToken_ = GameManager::OnMove.Add([self = tw::Ref<RigControl>(this)] {
        if (RigControl* rig = self.Get()) rig->ChangeRig();
    });
}

void RigControl::OnDisable() {
    GameManager::OnMove.Remove(moveToken_);
}

void RigControl::ChangeRig() {
    tw::Rigidbody2D* body = rig.Get();
    if (!body) return;
    const GameManager* game = GameManager::Instance();
    // Without a GameManager the limb gets normal gravity.
    body->SetGravityScale(game && game->isMove ? 0.f : 1.f);
}
