#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Affine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsVectors.h"

namespace tw {

namespace {
// Transform::parent without the call across files: the walks below run for every body on every
// physics step.
const Transform* ParentOf(const Transform& t) {
    const GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

// Adds up the versions from t upwards, leaving out stop: versions 4, 2 and 7 give 13 and a depth
// of 3. A sum can match by chance after a change of parent, so the sync code compares the parent
// pointer as well.
uint64_t TransformChainSignature(const Transform& t, const Transform* stop, int* depth) {
    uint64_t sig = 0;
    int d = 0;
    for (const Transform* p = &t; p && p != stop; p = ParentOf(*p)) {
        sig += p->version();
        ++d;
    }
    if (depth) *depth = d;
    return sig;
}

namespace {
b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::Rigidbody2D() {
    // Room made with the template, not when the body first wakes (a fighter coming in).
    colliders_.reserve(4);
}

Rigidbody2D::~Rigidbody2D() {
    // Normally gone in OnDestroy; a body of an object that never woke still has nothing.
    if (body_ && world_) {
        for (Collider2D* c : std::vector<Collider2D*>(colliders_))
            c->ForgetWorld();
        body_->GetUserData().pointer = 0;
        world_->world().DestroyBody(body_);
    }
}

// Does nothing when a body exists, the component is being destroyed or its object has no scene, so
// callers must check body_ afterwards.
void Rigidbody2D::EnsureBody() {
    if (body_ || dying_) return;
    if (!gameObject().scene()) return;
    PhysicsWorld& w = PhysicsSystem::Get().WorldFor(gameObject());
    world_ = &w;
    b2BodyDef def;
    def.type = ToB2Type(type_);
    def.position = ToB2(transform().position());
    def.angle = transform().rotation() * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(pendingVelocity_);
    def.angularVelocity = pendingAngularVelocity_ * Mathf::Deg2Rad;
    def.userData.pointer = PhysicsWorld::TagRigidbody(this);
    body_ = w.world().CreateBody(&def);
    // Settings go before mass: SetFixedRotation can make Box2D recompute the mass from the shapes,
    // which would undo a set mass.
    ApplySettings();
    RefreshMass();
    syncedSig_ = TransformChainSignature(transform());
    syncedParent_ = transform().parent();
}

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
    if (!body_) return;
    // While the object was off its transform may have moved.
    SyncFromTransform();
    body_->SetEnabled(simulated_);
    // Colliders that joined another body (or made their own) before this one existed move here.
    auto found = world_->colliderScratch().Take();
    gameObject().GetComponentsInChildren<Collider2D>(*found);
    for (Collider2D* c : *found) {
        if (c->isLive() && c->attachedRigidbody() != this &&
            c->gameObject().GetComponentInParent<Rigidbody2D>() == this)
            c->Rebuild();
    }
}

// The body stays in the world, only disabled; PreStep returns -1 for it until it is enabled again.
void Rigidbody2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    dying_ = true;
    if (!body_ || !world_) return;
    auto attached = world_->colliderScratch().Take();
    attached->assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : *attached)
        c->ForgetWorld();
    colliders_.clear();
    childColliders_.clear();
    b2Body* b = body_;
    PhysicsWorld* w = world_;
    body_ = nullptr;
    world_ = nullptr;
    w->world().DestroyBody(b);  // joints on it are reported to their components
    // Colliders of live objects find their next body at once (a parent's, or their own).
    for (Collider2D* c : *attached)
        if (c->isLive()) c->Rebuild();
}

// For a world that is going away: the handles are dropped but nothing is destroyed, as the b2World
// frees the body itself.
void Rigidbody2D::ForgetWorld() {
    for (Collider2D* c : std::vector<Collider2D*>(colliders_))
        c->ForgetWorld();
    colliders_.clear();
    childColliders_.clear();
    body_ = nullptr;
    world_ = nullptr;
}

// Attaching twice adds no second entry. childColliders_ holds the subset on child objects, whose
// pose relative to the body PreStep has to check.
void Rigidbody2D::AttachCollider(Collider2D& c, bool childObject) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end())
        colliders_.push_back(&c);
    if (childObject &&
        std::find(childColliders_.begin(), childColliders_.end(), &c) == childColliders_.end())
        childColliders_.push_back(&c);
    RefreshMass();
}

void Rigidbody2D::DetachCollider(Collider2D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    childColliders_.erase(std::remove(childColliders_.begin(), childColliders_.end(), &c),
                          childColliders_.end());
    RefreshMass();
}

// Box2D first derives mass and inertia from the fixtures, then a set mass replaces them. Shapes of
// mass 2 and inertia 0.5 with mass_ at 6 give k = 3 and inertia 1.5.
void Rigidbody2D::RefreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D turns a mass of zero or less into 1, so this floor keeps such a body light.
    const float m = std::max(mass_, 1e-4f);
    if (md.mass > 0) {
        // Keep the shape of the inertia, scale it to the set mass.
        const float k = m / md.mass;
        md.mass = m;
        md.I *= k;
    } else {
        // No shapes: a small disc, so joints can still turn it.
        md.mass = m;
        md.center = b2Vec2_zero;
        // Half of m times r squared with r = 0.25: a mass of 2 gives 0.0625.
        md.I = 0.5f * m * 0.25f * 0.25f;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (body_) {
        // SetType also resets the mass from the shapes, so RefreshMass has to follow.
        body_->SetType(ToB2Type(type));
        ApplySettings();
        RefreshMass();
    }
}

float Rigidbody2D::mass() const {
    if (useAutoMass_ && body_) return body_->GetMass();
    return mass_;
}
void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    RefreshMass();
}
void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    RefreshMass();
}
void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    // A move in progress runs weightless; it puts the new value back when it ends.
    if (body_ && !moving_) body_->SetGravityScale(scale);
}
void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_ && !moving_) body_->SetLinearDamping(drag);
}
void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        RefreshMass();
    }
}
void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    if (body_ && isLive()) body_->SetEnabled(value);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
    // PostStep puts savedVelocity_ back after a move, so a value set in between must go there too
    // or be lost.
    if (moving_) savedVelocity_ = v;
}
float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vec2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position();
}
float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().rotation();
}

// Only recorded: the next PreStep with applyMoves starts the move, and of several calls before it
// the last one counts.
void Rigidbody2D::MovePosition(Vec2 p) {
    hasMove_ = true;
    moveTarget_ = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

// Without a body the force is dropped, not stored. An impulse changes the velocity at once, 2 on a
// mass of 4 adding 0.5, while a force acts over the next step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}
bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

int Rigidbody2D::SyncFromTransform() {
    const Transform& t = gameObject().transform();
    int depth = 0;
    uint64_t sig = TransformChainSignature(t, nullptr, &depth);
    if (sig == syncedSig_ && ParentOf(t) == syncedParent_) return depth;
    body_->SetTransform(ToB2(t.position()), t.rotation() * Mathf::Deg2Rad);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    syncedSig_ = sig;
    syncedParent_ = t.parent();
    // Stable copies: a collider whose scale changed rebuilds and may leave this body.
    auto list = world_->colliderScratch().Take();
    list->assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : *list)
        c->CheckScale();
    return depth;
}

int Rigidbody2D::PreStep(float dt, bool applyMoves) {
    if (!body_ || !body_->IsEnabled()) return -1;
    const int depth = SyncFromTransform();
    if (!childColliders_.empty()) {
        auto list = world_->colliderScratch().Take();
        list->assign(childColliders_.begin(), childColliders_.end());
        for (Collider2D* c : *list)
            c->CheckRelativePose();
    }
    if (!applyMoves) return -1;
    const bool isStatic = body_->GetType() == b2_staticBody;
    if (hasMove_ || hasMoveRotation_) {
        if (isStatic || dt <= 0) {
            body_->SetTransform(
                hasMove_ ? ToB2(moveTarget_) : body_->GetPosition(),
                hasMoveRotation_ ? moveRotation_ * Mathf::Deg2Rad : body_->GetAngle());
        } else {
            // Carried by velocity so it collides on the way; weightless and undamped so it lands
            // exactly on the target when nothing is in the way.
            moving_ = true;
            savedVelocity_ = FromB2(body_->GetLinearVelocity());
            savedAngular_ = body_->GetAngularVelocity();
            if (hasMove_) {
                body_->SetLinearVelocity(ToB2((moveTarget_ - FromB2(body_->GetPosition())) / dt));
                body_->SetGravityScale(0);
                body_->SetLinearDamping(0);
            }
            if (hasMoveRotation_) {
                body_->SetAngularVelocity((moveRotation_ * Mathf::Deg2Rad - body_->GetAngle()) /
                                          dt);
            }
            body_->SetAwake(true);
        }
    }
    if (isStatic) {
        hasMove_ = hasMoveRotation_ = false;
        return -1;
    }
    return depth;
}

// Gravity scale and drag come back from the fields, so values set during the move take effect. The
// velocity comes back from before the move, so the travel speed does not linger.
void Rigidbody2D::PostStep() {
    if (!moving_ || !body_) {
        hasMove_ = hasMoveRotation_ = false;
        return;
    }
    if (hasMove_) {
        body_->SetLinearVelocity(ToB2(savedVelocity_));
        body_->SetGravityScale(gravityScale_);
        body_->SetLinearDamping(drag_);
    }
    if (hasMoveRotation_) body_->SetAngularVelocity(savedAngular_);
    moving_ = false;
    hasMove_ = hasMoveRotation_ = false;
}

void Rigidbody2D::WriteToTransform(PhysicsWorld& world) {
    if (!body_) return;
    Transform& t = gameObject().transform();
    const Transform* parent = ParentOf(t);
    // A parent written earlier in this write-back is known: no walks up the hierarchy for it.
    PhysicsWorld::Written* up = parent ? world.FindWritten(parent) : nullptr;
    // Builds on the parent's remembered signature when there is one: 13 for the parent and version
    // 5 here give 18, the same as a full walk.
    auto chainSignature = [&] {
        return up ? up->chainSignature + t.version() : TransformChainSignature(t);
    };
    // A sleeping body is rewritten only when a body above it moved its transform.
    if (!body_->IsAwake() && chainSignature() == syncedSig_ && parent == syncedParent_) return;
    // The parent's world pose: from this write-back when a body above was just written, else
    // from the hierarchy.
    Affine parentPose;
    float parentRotation = 0;
    if (up) {
        parentPose = world.PoseOf(*up);
        parentRotation = world.RotationOf(*up);
    } else if (parent) {
        parentPose = Affine::World(*parent);
        parentRotation = parent->rotation();
    }
    // With an unrotated, unscaled parent moved from x = 2 to 3, a body at x = 5 goes from local 3
    // to local 2 and so keeps its place in the world. Rotation is a plain difference: 90 under a
    // parent at 30 gives 60.
    const Vec2 local = parentPose.Inverse().Apply(FromB2(body_->GetPosition()));
    const float localRotation = body_->GetAngle() * Mathf::Rad2Deg - parentRotation;
    t.SetLocalPosition(local);
    t.SetLocalRotation(localRotation);
    // Taken after both setters so that their version changes are included; otherwise the next
    // SyncFromTransform would see a move, then teleport and wake the body.
    syncedSig_ = chainSignature();
    syncedParent_ = parent;
    PhysicsWorld::Written w{&t, syncedSig_, parentPose, local, localRotation, t.localScale()};
    world.RememberWritten(w);  // after the last use of `up`: the list may grow
}

}  // namespace tw
