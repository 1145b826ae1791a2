#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace tw {

class Collider2D;
class PhysicsWorld;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A Box2D body mirrored by its object's transform. After each step the body's pose is written to
// the transform; moving or re-parenting the transform in code teleports the body. Settings may be
// given before the body exists (templates); they apply when it is made.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // Mass of the body; with useAutoMass the colliders' densities decide instead.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }  // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated takes no part in the world (no contacts, no queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    Vec2 position() const;
    float rotation() const;  // degrees
    // The body reaches `p` during the next step, colliding on the way; afterwards it keeps the
    // velocity it had before, not the one that carried it there.
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics-layer internals.
    b2Body* body() const { return body_; }
    // Set once OnDestroy has run: the body is gone for good.
    bool isDying() const { return dying_; }
    void EnsureBody();
    void AttachCollider(Collider2D& c, bool childObject);
    void DetachCollider(Collider2D& c);
    void RefreshMass();
    void ForgetWorld();
    // Before a step: teleport if the transform was edited, prepare a pending move.
    // Returns the hierarchy depth, or -1 when the body does not move.
    int PreStep(float dt, bool applyMoves);
    void PostStep();
    void WriteToTransform(PhysicsWorld& world);

private:
    void ApplySettings();
    // Teleports the body if its transform was edited; returns the hierarchy depth.
    int SyncFromTransform();

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;

    std::vector<Collider2D*> colliders_;       // attached, own object first
    std::vector<Collider2D*> childColliders_;  // attached from objects below this one

    // Transform mirror: signature of the versions along the parent chain at the last write.
    uint64_t syncedSig_ = 0;
    const Transform* syncedParent_ = nullptr;

    bool dying_ = false;
    bool moving_ = false;
    bool hasMove_ = false, hasMoveRotation_ = false;
    Vec2 moveTarget_;
    float moveRotation_ = 0;
    Vec2 savedVelocity_;
    float savedAngular_ = 0;
};

// Sum of the versions of `t` and its ancestors (up to, not including, `stop`); any edit raises it.
uint64_t TransformChainSignature(const Transform& t, const Transform* stop = nullptr,
                                 int* depth = nullptr);

}  // namespace tw
