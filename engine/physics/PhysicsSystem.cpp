/*
 * Keeps one physics world per scene and runs what spans them: stepping, layer filtering, contact
 * delivery and queries. In a fixed step each world takes in moved transforms, queued joints are
 * built, the world steps, and its contacts are taken out and handed to game code once stepping is
 * over. Queries walk the same list of worlds but do not sync transforms themselves, so a caller
 * that may have moved objects runs SyncTransforms first. The collision matrix is one 16-bit mask
 * per layer, and changes to it are pushed to existing colliders.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsVectors.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

PhysicsSystem::PhysicsSystem() {
    layerNames_[0] = "Default";
    masks_.fill(static_cast<uint16_t>(kAllLayers));
    // A knock-out re-enables and drops joints by the dozen in one frame.
    dirtyJoints_.reserve(64);
    jointBatch_.reserve(64);
    // The rebuild lists at a whole fighter's size (a lease hands its buffer back, room kept).
    { shapeScratch_.Take()->reserve(16); }
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.GetSystem<PhysicsSystem>()) return *s;
    return e.AddSystem(std::make_unique<PhysicsSystem>());
}

// An object that is in no scene uses the active scene's world.
PhysicsWorld& PhysicsSystem::WorldFor(const GameObject& object) {
    Scene* scene = object.scene();
    return WorldOfScene(scene ? scene->handle() : SceneManager::GetActiveScene().handle());
}

// Adding a world may reallocate worlds_, but each world is held by pointer, so references to the
// others stay valid.
PhysicsWorld& PhysicsSystem::WorldOfScene(int sceneHandle) {
    if (PhysicsWorld* w = FindWorld(sceneHandle)) return *w;
    worlds_.push_back(std::make_unique<PhysicsWorld>(sceneHandle, defaultGravity_));
    return *worlds_.back();
}

PhysicsWorld* PhysicsSystem::FindWorld(int sceneHandle) const {
    for (auto& w : worlds_)
        if (w->sceneHandle() == sceneHandle) return w.get();
    return nullptr;
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
    auto it = std::find_if(worlds_.begin(), worlds_.end(),
                           [&](auto& w) { return w->sceneHandle() == scene.handle(); });
    if (it == worlds_.end()) return;
    // Taken off the list before it is destroyed, so that anything running during the teardown
    // cannot reach the dying world through FindWorld or a query.
    std::unique_ptr<PhysicsWorld> doomed = std::move(*it);
    worlds_.erase(it);
    doomed.reset();
}

void PhysicsSystem::MarkJointDirty(Joint2D& joint) {
    // Stored as a Ref because the joint may be destroyed before the next step. Joint2D's queued_
    // flag is what keeps duplicates out; this list does not check.
    dirtyJoints_.emplace_back(joint);
}

void PhysicsSystem::BuildDirtyJoints() {
    if (dirtyJoints_.empty()) return;
    // Building may queue joints again: those wait in dirtyJoints_ for the next step.
    jointBatch_.clear();
    jointBatch_.swap(dirtyJoints_);
    // A destroyed joint gives null here, and one whose queued_ is already false has been built
    // since it was queued, so both are passed over.
    for (auto& ref : jointBatch_)
        if (Joint2D* j = ref.Get(); j && j->queued_) j->Build();
    jointBatch_.clear();
}

void PhysicsSystem::FixedStep(float dt) {
    // Index loop: a contact handler may load objects into a scene that has no world yet.
    for (size_t i = 0; i < worlds_.size(); ++i) {
        PhysicsWorld& w = *worlds_[i];
        // Teleports first, so joints built now take the poses set in code.
        w.PrepareStep(dt);
        BuildDirtyJoints();
        w.Step(dt, velocityIterations, positionIterations);
        auto events = eventScratch_.Take();
        events->reserve(PhysicsWorld::kEventRoom);
        // The events move to a buffer owned by this system before delivery, so a handler that
        // unloads the scene does not take away the list being walked.
        w.TakeEvents(*events);
        Deliver(*events);
        // Only the address of w is used, as the world itself may be gone. Removing this world or
        // an earlier one shifts the slots and ends the loop; removing a later one leaves slot i
        // alone and the loop goes on.
        if (i >= worlds_.size() || worlds_[i].get() != &w) break;  // a handler unloaded a world
    }
}

void PhysicsSystem::HashState(uint64_t& hash) const {
    // FNV-1a over the bits of every body's pose and velocity, world by world in the order the
    // scenes made them, bodies in Box2D's own list order (the order of creation, newest first).
    auto mix = [&hash](float v) {
        // Works on the exact bits, so even 0 and -0 hash differently. Shifting takes the low byte
        // first whatever the machine's byte order: 1.0f is 0x3F800000 and feeds in 00, 00, 80, 3F.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    };
    for (const auto& w : worlds_) {
        for (const b2Body* b = w->world().GetBodyList(); b; b = b->GetNext()) {
            mix(b->GetPosition().x);
            mix(b->GetPosition().y);
            mix(b->GetAngle());
            mix(b->GetLinearVelocity().x);
            mix(b->GetLinearVelocity().y);
            mix(b->GetAngularVelocity());
        }
    }
}

void PhysicsSystem::Deliver(std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        // Each side is checked again before its call: the other side's handler may have
        // switched it off or destroyed it.
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? e.a : e.b).Get();
            Collider2D* other = (side == 0 ? e.b : e.a).Get();
            // If either collider is gone, neither side gets a call. Only the receiving side has to
            // be live: a collider that was switched off but still exists is still reported to the
            // other one.
            if (!self || !other || !self->isLive()) continue;
            GameObject& target = self->gameObject();
            if (e.trigger) {
                target.SendTriggerEnter(*other);
                continue;
            }
            Collision2D c;
            c.gameObject = Ref<GameObject>(other->gameObject());
            c.collider = Ref<Collider2D>(other);
            c.otherCollider = Ref<Collider2D>(self);
            c.rigidbody = Ref<Rigidbody2D>(other->attachedRigidbody());
            c.point = e.point;
            c.normal = side == 0 ? -e.normal : e.normal;  // points away from the other collider
            // The event holds b's velocity relative to a, and each handler wants the other's
            // velocity relative to itself. With a at rest and b moving at (-5, 0), a's side gets
            // (-5, 0) and b's side gets (5, 0).
            c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            target.SendCollisionEnter(c);
        }
    }
}

void PhysicsSystem::SyncTransforms() {
    for (auto& w : worlds_)
        w->SyncTransforms();
}

// --- layers ---

void PhysicsSystem::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Error("Physics layer index out of range: " + std::to_string(layer));
        return;
    }
    layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int PhysicsSystem::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kMaxLayers; ++i)
        if (layerNames_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string PhysicsSystem::LayerToName(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return layerNames_[static_cast<size_t>(layer)];
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return;
    auto& ma = masks_[static_cast<size_t>(a)];
    auto& mb = masks_[static_cast<size_t>(b)];
    // Both masks change together to keep the matrix symmetric. Ignoring layers 1 and 3 from the
    // full masks leaves 0xFFF7 for layer 1 and 0xFFFD for layer 3. When a equals b, both
    // references are the same entry and the second write repeats the first.
    if (ignore) {
        ma = static_cast<uint16_t>(ma & ~LayerBit(b));
        mb = static_cast<uint16_t>(mb & ~LayerBit(a));
    } else {
        ma = static_cast<uint16_t>(ma | LayerBit(b));
        mb = static_cast<uint16_t>(mb | LayerBit(a));
    }
    // Existing colliders of the two layers take the new matrix at once (each once, though a
    // collider may have several fixtures).
    std::vector<Collider2D*> affected;
    for (auto& w : worlds_)
        for (b2Body* body = w->world().GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = PhysicsWorld::FixtureCollider(f)) {
                    const int l = c->gameObject().layer();
                    if ((l == a || l == b) &&
                        std::find(affected.begin(), affected.end(), c) == affected.end())
                        affected.push_back(c);
                }
    // Done after the walk, so that whatever Refilter does to fixtures cannot disturb the body and
    // fixture lists being walked.
    for (Collider2D* c : affected)
        c->Refilter();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return false;
    return (masks_[static_cast<size_t>(a)] & LayerBit(b)) == 0;
}

uint16_t PhysicsSystem::CollisionMaskOf(int layer) const {
    // A layer out of range collides as layer 0 does. Queries treat it differently: LayerBit gives
    // 0 for it, so no mask matches.
    if (layer < 0 || layer >= kMaxLayers) layer = 0;
    return masks_[static_cast<size_t>(layer)];
}

Vec2 PhysicsSystem::gravity() const {
    // Reading gravity does not create a world; without one, the value a new world would start with
    // is returned.
    if (PhysicsWorld* w = FindWorld(SceneManager::GetActiveScene().handle()))
        return FromB2(w->world().GetGravity());
    return defaultGravity_;
}

void PhysicsSystem::SetGravity(Vec2 g) {
    // Creates the active scene's world if needed. defaultGravity_ is left alone, so worlds made
    // later for other scenes do not inherit this value.
    WorldOfScene(SceneManager::GetActiveScene().handle()).world().SetGravity(ToB2(g));
}

// --- queries ---

namespace {
// A fixture of a collider the query may see: trigger, body and layer filters.
bool Queryable(b2Fixture& f, uint32_t layerMask, bool hitTriggers) {
    Collider2D* c = PhysicsWorld::FixtureCollider(&f);
    if (!c || (!hitTriggers && f.IsSensor())) return false;
    if (!f.GetBody()->IsEnabled()) return false;
    return (LayerBit(c->gameObject().layer()) & layerMask) != 0;
}

// Only gathers candidates by bounding box, so that the caller's test and visit functions run after
// Box2D has finished walking its tree.
class AabbCollector final : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Stops the broad phase at the first fixture that passes the filters and overlaps the shape;
// it only reads fixtures, so it may test inside the Box2D query.
class FirstOverlap final : public b2QueryCallback {
public:
    FirstOverlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask, bool hitTriggers)
        : shape_(shape), xf_(xf), mask_(mask), hitTriggers_(hitTriggers) {}
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
        found =
            Queryable(*f, mask_, hitTriggers_) && PhysicsSystem::FixtureOverlaps(*f, shape_, xf_);
        // Returning false ends the query at the first hit. Carrying on would let the next fixture
        // overwrite `found`.
        return !found;
    }

private:
    // The shape and transform are held by reference and must outlive the query.
    const b2Shape& shape_;
    const b2Transform& xf_;
    uint32_t mask_;
    bool hitTriggers_;
};

class ClosestRay final : public b2RayCastCallback {
public:
    uint32_t mask = kAllLayers;
    bool hitTriggers = true;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        Collider2D* c = PhysicsWorld::FixtureCollider(f);
        // Returning -1 tells Box2D to ignore this fixture and carry on with the ray at its current
        // length.
        if (!c || (!hitTriggers && f->IsSensor())) return -1;
        if (!(LayerBit(c->gameObject().layer()) & mask)) return -1;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        // Returning the fraction cuts the ray off at this hit. Box2D reports fixtures in no set
        // order, but after the cut farther ones drop out, so the last hit stored is the closest.
        return frac;
    }
};
}  // namespace

// Calls visit once for each fixture that passes, so a collider with several fixtures may be
// visited repeatedly and the caller must cope with that. The candidates are raw fixture pointers,
// so visit must not destroy or rebuild colliders.
void PhysicsSystem::QueryOverlap(const std::function<bool(Collider2D&)>& visit, Vec2 lower,
                                 Vec2 upper, const std::function<bool(b2Fixture&)>& test,
                                 uint32_t layerMask, bool hitTriggers) const {
    b2AABB box;
    box.lowerBound = ToB2(lower);
    box.upperBound = ToB2(upper);
    for (auto& w : worlds_) {
        AabbCollector cb;
        w->world().QueryAABB(&cb, box);
        for (b2Fixture* f : cb.found) {
            // The cheap filters run before the exact test. They also turn away fixtures without a
            // collider, which the dereference below relies on.
            if (!Queryable(*f, layerMask, hitTriggers) || !test(*f)) continue;
            // Ends the whole query, including the worlds not yet searched.
            if (!visit(*PhysicsWorld::FixtureCollider(f))) return;
        }
    }
}

bool PhysicsSystem::FixtureOverlaps(b2Fixture& f, const b2Shape& shape, const b2Transform& xf) {
    // A chain shape has one child per edge, so each child is tested. The query shape is tested at
    // child 0 alone and so must be a single-child shape, such as a circle or polygon.
    for (int32 i = 0; i < f.GetShape()->GetChildCount(); ++i)
        if (b2TestOverlap(f.GetShape(), i, &shape, 0, f.GetBody()->GetTransform(), xf)) return true;
    return false;
}

bool PhysicsSystem::AnyOverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                     bool hitTriggers) const {
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform xf(ToB2(center), b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    FirstOverlap cb(circle, xf, layerMask, hitTriggers);
    for (auto& w : worlds_) {
        // One callback serves each world in turn, since the loop returns as soon as `found` is
        // set.
        w->world().QueryAABB(&cb, box);
        if (cb.found) return true;
    }
    return false;
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                    bool hitTriggers) const {
    RaycastHit2D best;
    Vec2 dir = direction.Normalized();
    // A ray without length gives a result with no collider; Box2D expects its two end points to
    // differ.
    if (dir.LengthSquared() == 0 || distance <= 0) return best;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * distance);
    for (auto& w : worlds_) {
        ClosestRay cb;
        cb.mask = layerMask;
        cb.hitTriggers = hitTriggers;
        w->world().RayCast(&cb, p1, p2);
        // Every world is given the same end points, so fractions compare directly between worlds.
        // On a tie the earlier world's hit stays.
        if (cb.fixture && (!best.collider || cb.fraction < best.fraction)) {
            best.collider = PhysicsWorld::FixtureCollider(cb.fixture);
            best.point = FromB2(cb.point);
            best.normal = FromB2(cb.normal);
            best.fraction = cb.fraction;
            // The direction was normalized, so the fraction scales straight to length: 0.25 along
            // a ray of distance 8 is 2 units from the origin.
            best.distance = cb.fraction * distance;
        }
    }
    return best;
}

}  // namespace tw
