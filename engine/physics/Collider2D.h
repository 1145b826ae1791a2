#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace tw {

class Rigidbody2D;
class PhysicsWorld;

// One convex piece of a collider in the collider object's local frame (before scale). Held by
// value, points inline: rebuilding a collider (a fighter coming in) allocates nothing for it.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;  // Box2D's own limit for a polygon
    bool circle = false;
    Vec2 center;                            // circle
    float radius = 0;                       // circle
    std::array<Vec2, kMaxPoints> points{};  // polygon, convex
    int pointCount = 0;
    // Ignored past kMaxPoints.
    void AddPoint(Vec2 p) {
        if (pointCount < kMaxPoints) points[static_cast<size_t>(pointCount++)] = p;
    }
};

// Base of the colliders. A collider joins the nearest Rigidbody2D at or above its object; without
// one it gets a static body of its own that follows its transform. It filters by its object's
// layer and the layer matrix; a layer change re-filters it at once.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    float density() const { return density_; }
    void SetDensity(float density);

    // The body this collider moves with (empty for a collider with its own static body).
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

    // Physics-layer internals.
    void Rebuild();
    void Release();
    void ForgetWorld();
    void FixtureLost(b2Fixture* f);
    void Refilter();
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    // Own static body: follow the transform. Child collider of a body: rebuild if moved.
    void SyncOwnBody();
    void CheckRelativePose();
    void CheckScale();

protected:
    // Room for a capsule's three fixtures, made with the collider (when its template is built)
    // rather than when it first wakes.
    Collider2D() { fixtures_.reserve(3); }
    // The collider's convex pieces, offset included, unscaled.
    virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;
    void Changed();

private:
    Rigidbody2D* FindBodyAbove() const;

    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Vec2 builtScale_{1, 1};
    uint64_t relSig_ = 0;
    uint64_t ownSig_ = 0;
    const void* ownParent_ = nullptr;
};

}  // namespace tw
