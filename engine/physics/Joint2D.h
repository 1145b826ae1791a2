#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
class b2World;

namespace tw {

// Base of the joints. A joint ties the Rigidbody2D on its object to `connectedBody`, or to a
// fixed point of the world when there is none. Changing `enabled`, the connected body or an
// anchor rebuilds the Box2D joint before the next step.
class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    // In this body's local frame.
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    // In the connected body's local frame (world frame without a connected body). With
    // autoConfigureConnectedAnchor it is worked out from the poses when the joint is built.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);

    Rigidbody2D* attachedRigidbody() const;
    // True while the Box2D joint exists (built on the first step after a change).
    bool isBuilt() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics-layer internals.
    void Build();
    void Release();
    void ForgetWorld() { joint_ = nullptr; }
    void JointLost();

protected:
    Joint2D() = default;
    // bodyA is the connected body (or ground), bodyB this one; anchors are local to each.
    virtual b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, Vec2 localA,
                                 Vec2 localB) = 0;
    void MarkDirty();
    b2Joint* joint() const { return joint_; }

private:
    Ref<Rigidbody2D> connected_;
    bool enableCollision_ = false;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    b2Joint* joint_ = nullptr;
    bool queued_ = false;
    friend class PhysicsSystem;
};

}  // namespace tw
