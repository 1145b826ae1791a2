/*
 * Looks up the limb's own Rigidbody2D at start and keeps it in rig.
 */
#include "game/combat/ElementRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void ElementRagdoll::Start() {
    rig = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
}
