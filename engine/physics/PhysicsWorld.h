#pragma once
#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/Math.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/physics/ContactEvent.h"

namespace tw {

class Rigidbody2D;
class Collider2D;

// The Box2D world of one loaded scene. Its listeners only record: contacts become events handed
// out after the step, and joints that Box2D drops with a body are reported to their components.
class PhysicsWorld final : public b2ContactListener, public b2DestructionListener {
public:
    PhysicsWorld(int sceneHandle, Vec2 gravity);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& world() { return *world_; }
    int sceneHandle() const { return sceneHandle_; }
    // A static body at the origin: the other end of joints without a connected body.
    b2Body* GroundBody();
    // Room in Box2D's own pools for `count` more contacts than it has made so far, made now (a
    // scene load) rather than in the step where fighters first crowd together. Changes no body,
    // proxy or contact: only where Box2D's later blocks come from.
    void ReserveContacts(int count);

    // Transforms moved in code since the last step teleport their bodies.
    void SyncTransforms();
    // A step in two halves: first teleports and pending moves (joints may be built between the
    // two), then the Box2D step and the poses written back. Contact events wait in TakeEvents().
    void PrepareStep(float dt);
    void Step(float dt, int velocityIterations, int positionIterations);
    // What the write-back knows of a transform it wrote earlier in this step: a body below it
    // takes the parent's pose, world rotation and chain signature from here instead of walking
    // the hierarchy again. Pose and rotation are worked out when first asked for (most bodies
    // have no body below them).
    struct Written {
        const Transform* transform;
        uint64_t chainSignature;  // TransformChainSignature after the write
        Affine parentPose;
        Vec2 local;
        float localRotation;
        Vec2 localScale;
        bool hasPose = false, hasRotation = false;
        Affine pose;
        float rotation = 0;
    };
    Written* FindWritten(const Transform* t);
    const Affine& PoseOf(Written& w);
    float RotationOf(Written& w);
    void RememberWritten(const Written& w) {
        written_.push_back(w);
        writtenKeys_.push_back(w.transform);
    }
    // Hands the waiting events to `out` (emptied first); this list keeps out's old buffer, so
    // a caller that keeps `out` collects contacts without allocating.
    // Contacts a busy step begins, room for which the event lists have from the start.
    static constexpr size_t kEventRoom = 128;
    void TakeEvents(std::vector<ContactEvent>& out) {
        out.clear();
        out.swap(events_);
    }

    // Stable copies of the bodies' collider lists, for the loops that may change them (kept
    // here: a body reaches its world without a lookup on every step).
    ScratchBuffers<Collider2D*>& colliderScratch() { return colliderScratch_; }

    // Body user data: a Rigidbody2D, or (tagged) the Collider2D that owns a static body.
    static uintptr_t TagRigidbody(Rigidbody2D* rb) { return reinterpret_cast<uintptr_t>(rb); }
    static uintptr_t TagCollider(Collider2D* c) { return reinterpret_cast<uintptr_t>(c) | 1u; }
    static Rigidbody2D* BodyRigidbody(const b2Body* b);
    static Collider2D* BodyCollider(const b2Body* b);
    static Collider2D* FixtureCollider(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    // Both ids in full: a collider that takes a freed slot is not the one that left it.
    struct PairKey {
        uint64_t lo = 0, hi = 0;
        PairKey(const Collider2D& a, const Collider2D& b);
        auto operator<=>(const PairKey&) const = default;
    };

    int sceneHandle_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<ContactEvent> events_;
    // Touching fixture pairs per collider pair: a capsule is three fixtures but one touch. Sorted
    // by key: a touch that begins or ends moves entries instead of allocating a node.
    std::vector<std::pair<PairKey, int>> touching_;
    std::vector<std::pair<PairKey, int>>::iterator FindTouch(const PairKey& k);
    struct WriteEntry {
        int depth;
        int seq;
        Rigidbody2D* body;
    };
    std::vector<WriteEntry> writeList_;  // scratch of one step
    std::vector<Written> written_;
    std::vector<const Transform*> writtenKeys_;  // written_'s transforms, packed for the search
    ScratchBuffers<Collider2D*> colliderScratch_;
};

}  // namespace tw
