#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit2D.h"

namespace tw {

class GameObject;
class Collider2D;
class Joint2D;
struct ColliderShape;

// Owns one Box2D world per loaded scene, steps them in the fixed step and delivers the contacts
// of each step after it. Created on first use by the physics components (or installed up front).
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running engine's system, installed if missing.
    static PhysicsSystem& Get();

    void FixedStep(float dt) override;
    void HashState(uint64_t& hash) const override;
    void OnSceneUnloading(Scene& scene) override;

    PhysicsWorld& WorldFor(const GameObject& object);
    PhysicsWorld* FindWorld(int sceneHandle) const;
    size_t worldCount() const { return worlds_.size(); }

    // Layers and the collision matrix.
    void SetLayerName(int layer, std::string name);
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    uint16_t CollisionMaskOf(int layer) const;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // Queries over the loaded worlds. Call SyncTransforms first when transforms may have moved.
    void SyncTransforms();
    void QueryOverlap(const std::function<bool(Collider2D&)>& visit, Vec2 lower, Vec2 upper,
                      const std::function<bool(b2Fixture&)>& test, uint32_t layerMask,
                      bool hitTriggers) const;
    // Whether any collider overlaps the circle; stops at the first, collects nothing.
    bool AnyOverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool hitTriggers) const;
    static bool FixtureOverlaps(b2Fixture& f, const b2Shape& shape, const b2Transform& xf);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                         bool hitTriggers) const;

    void MarkJointDirty(Joint2D& joint);
    // The list colliders fill while they rebuild: kept here so that a rebuild allocates
    // nothing once the first has run.
    ScratchBuffers<ColliderShape>& shapeScratch() { return shapeScratch_; }

    // Hands one step's contact events to the components' collision and trigger handlers (each
    // side in turn). Part of FixedStep; public so that a benchmark can time the handlers apart
    // from the step.
    static void Deliver(std::vector<ContactEvent>& events);

    int velocityIterations = 8;
    int positionIterations = 3;

private:
    // The scene's world, made on first use.
    PhysicsWorld& WorldOfScene(int sceneHandle);
    void BuildDirtyJoints();

    std::vector<std::unique_ptr<PhysicsWorld>> worlds_;
    std::array<std::string, kMaxLayers> layerNames_;
    std::array<uint16_t, kMaxLayers> masks_;
    Vec2 defaultGravity_{0, -9.81f};
    std::vector<Ref<Joint2D>> dirtyJoints_;
    std::vector<Ref<Joint2D>> jointBatch_;  // dirtyJoints_ while they build (swapped, kept)
    ScratchBuffers<ColliderShape> shapeScratch_;
    ScratchBuffers<ContactEvent> eventScratch_;  // a step's contacts while they are delivered
};

}  // namespace tw
