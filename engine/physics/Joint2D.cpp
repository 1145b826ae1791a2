/*
 * Rebuilds a Box2D joint whenever its settings change instead of editing it in place. Setters and
 * OnEnable only queue the component; PhysicsSystem later calls Build, which drops the old joint,
 * resolves both bodies and leaves the subclass to create the new one.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsVectors.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

Joint2D::~Joint2D() {
    Release();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = Ref<Rigidbody2D>(body);
    MarkDirty();
}
void Joint2D::SetEnableCollision(bool value) {
    enableCollision_ = value;
    MarkDirty();
}
void Joint2D::SetAnchor(Vec2 anchor) {
    anchor_ = anchor;
    MarkDirty();
}
void Joint2D::SetConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    MarkDirty();
}
void Joint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure_ = value;
    MarkDirty();
}

void Joint2D::OnEnable() {
    MarkDirty();
}
void Joint2D::OnDisable() {
    Release();
}
void Joint2D::OnDestroy() {
    Release();
}

void Joint2D::MarkDirty() {
    // A burst of setter calls queues the joint once. One that is not live is left for OnEnable to
    // queue.
    if (!isLive() || queued_) return;
    queued_ = true;
    PhysicsSystem::Get().MarkJointDirty(*this);
}

void Joint2D::Release() {
    if (!joint_) return;
    b2Joint* j = joint_;
    // Both links are cut before DestroyJoint, so nothing reached during it finds this component.
    joint_ = nullptr;
    j->GetUserData().pointer = 0;
    j->GetBodyA()->GetWorld()->DestroyJoint(j);
}

void Joint2D::JointLost() {
    // Box2D dropped it with one of its bodies; build again on the next step if still wanted.
    joint_ = nullptr;
    MarkDirty();
}

void Joint2D::Build() {
    queued_ = false;
    Release();
    if (!isLive()) return;
    Rigidbody2D* own = attachedRigidbody();
    if (!own || own->isDying()) return;
    own->EnsureBody();
    b2Body* b = own->body();
    if (!b) return;
    b2Body* a = nullptr;
    Rigidbody2D* other = connected_.Get();
    if (other && !other->isDying()) {
        other->EnsureBody();
        a = other->body();
        if (a && a->GetWorld() != b->GetWorld()) a = nullptr;
    }
    // The ground body stands in for a missing or dying body, or one in another world, since a
    // Box2D joint cannot span worlds.
    if (!a) a = PhysicsSystem::Get().WorldFor(gameObject()).GroundBody();
    if (a == b) return;
    // Makes both anchors meet at build time: with unrotated bodies, b at (3, 0), a at (1, 0) and
    // anchor (0, 1), it becomes (2, 1).
    if (autoConfigure_)
        connectedAnchor_ = FromB2(a->GetLocalPoint(b->GetWorldPoint(ToB2(anchor_))));
    joint_ = CreateJoint(*b->GetWorld(), a, b, connectedAnchor_, anchor_);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

}  // namespace tw
