/*
 * Moves a weapon between lying free and being held, all through SetIsFreeWeapon. The canUse flag
 * gates both directions: a weapon that is free and usable is not freed again, and one that is not
 * usable can be taken only with `now`. Two timers finish the work later, one making a freed weapon
 * usable and one giving a held weapon its layer, and each change of state stops both so that a
 * stale timer cannot act on the new state.
 */
#include "game/combat/WeaponDetail.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/data/DataGameManager.h"

WeaponDetail::WeaponDetail() {
    arts_.reserve(4);
}

// Refs already set are kept. SetIsFreeWeapon calls this too, so it does not depend on Awake having
// run.
void WeaponDetail::FindParts() {
    if (!myFixedJoint) myFixedJoint = tw::Ref<tw::FixedJoint2D>(GetComponent<tw::FixedJoint2D>());
    if (!myBody) myBody = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
}

CharacterManager* WeaponDetail::Character() const {
    return characterManager.Get();
}

void WeaponDetail::Awake() {
    FindParts();
    // Without a table row for ID, Attack keeps the value it had.
    if (auto row = DataGameManager::Instance().SelectWeaponDataWithId(ID)) Attack = row->attack;
}

void WeaponDetail::SetIsFreeWeapon(bool _value, tw::Rigidbody2D* parentRig, bool isRightHand,
                                   const std::string& layerName, bool now) {
    isFreeWeapon = _value;
    FindParts();
    tw::Rigidbody2D* body = myBody.Get();
    tw::FixedJoint2D* joint = myFixedJoint.Get();
    if (_value) {
        // A weapon already free and usable stays as it lies.
        if (canUse) return;
        if (body) body->SetFreezeRotation(true);
        FreeWeaponManager* registry = FreeWeaponManager::Instance();
        transform().SetParent(registry ? &registry->transform() : nullptr);
        if (joint) {
            joint->SetConnectedBody(nullptr);
            joint->SetEnabled(false);
        }
        if (registry) registry->AddToFreeWeaponList(*this);
        // A layer change still pending from the pick-up would otherwise put the dropped weapon
        // back on its former holder's layer.
        if (layerRoutine_) StopRoutine(layerRoutine_);
        if (blockRoutine_) StopRoutine(blockRoutine_);
        canUse = false;
        // The wait starts anew each time: a weapon freed at second 0 and again at second 2 becomes
        // usable at second 5, not 3.
        blockRoutine_ = StartRoutine(UnblockLater());
        ChangeLayer(transform(), "FreeWeapon");
        return;
    }
    // canUse starts out false, so a newly spawned weapon gets into a hand only because its caller
    // passes `now`.
    if (!canUse && !now) return;
    if (!parentRig) return;
    if (body) body->SetFreezeRotation(false);
    if (joint) {
        joint->SetEnabled(true);
        joint->SetConnectedBody(parentRig);
        joint->SetEnableCollision(false);
        // The grip sits on the inner side of the hand: mirrored for the left hand.
        tw::Vec2 anchor = joint->connectedAnchor();
        // Only a wrong sign is flipped: 0.2 becomes -0.2 for the right hand, while -0.2 stays, so
        // repeated pick-ups do not swap it back and forth.
        if ((isRightHand && anchor.x > 0) || (!isRightHand && anchor.x < 0)) {
            anchor.x = -anchor.x;
            joint->SetConnectedAnchor(anchor);
        }
    }
    tw::Transform& hand = parentRig->transform();
    transform().SetParent(&hand);
    transform().SetLocalPosition({});
    // Held along the forearm: the weapon (and with it its first child, the art) takes the
    // hand's world rotation.
    transform().SetLocalRotation(0);
    const tw::Vec2 scale = transform().localScale();
    // The sign is set from the absolute value, so a weapon mirrored by a left hand is turned back
    // when a right hand takes it.
    transform().SetLocalScale({isRightHand ? std::fabs(scale.x) : -std::fabs(scale.x), scale.y});
    if (transform().childCount() > 0) transform().GetChild(0)->SetLocalRotation(0);
    // Drawn just above the hand that holds it: in front for the near hand, behind the torso for
    // the far one.
    if (const auto* handArt = hand.gameObject().GetComponent<tw::SpriteRenderer>()) {
        gameObject().GetComponentsInChildren<tw::SpriteRenderer>(arts_);
        for (tw::SpriteRenderer* art : arts_) {
            art->SetSortingLayer(handArt->sortingLayer());
            art->SetSortingOrder(handArt->sortingOrder() + 1);
        }
    }
    tw::GameObject* root = &hand.gameObject();
    while (root->parent())
        root = root->parent();
    characterManager = tw::Ref<CharacterManager>(root->GetComponent<CharacterManager>());
    if (FreeWeaponManager* registry = FreeWeaponManager::Instance())
        registry->RemoveFromFreeWeaponList(*this);
    if (blockRoutine_) StopRoutine(blockRoutine_);
    // False while held as well, which is what lets a later call to free the weapon get past its
    // early return.
    canUse = false;
    if (layerRoutine_) StopRoutine(layerRoutine_);
    layerRoutine_ = StartRoutine(TakeLayerLater(layerName));
}

tw::Routine WeaponDetail::UnblockLater() {
    co_await tw::WaitForSeconds{kBlockSeconds};
    canUse = true;
}

// The name is taken by value because the routine resumes after the caller's string may be gone.
tw::Routine WeaponDetail::TakeLayerLater(std::string layerName) {
    co_await tw::WaitForSeconds{kLayerDelaySeconds};
    ChangeLayer(transform(), layerName);
}

void WeaponDetail::ChangeLayer(tw::Transform& parent, const std::string& layerName) {
    CharacterManager::ChangeLayerMask(parent, layerName);
}
