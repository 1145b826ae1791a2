#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsVectors.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

PhysicsWorld::PhysicsWorld(int sceneHandle, Vec2 gravity)
    : sceneHandle_(sceneHandle), world_(std::make_unique<b2World>(ToB2(gravity))) {
    world_->SetContactListener(this);
    world_->SetDestructionListener(this);
    // Room for the touching pairs of a busy scene from the start: the list grows inside steps.
    touching_.reserve(256);
    events_.reserve(kEventRoom);
    // A whole fighter's colliders, which its root body walks when it wakes.
    { colliderScratch_.Take()->reserve(64); }
}

PhysicsWorld::~PhysicsWorld() {
    // The b2World frees its bodies without callbacks: let every component forget its handles
    // first, so the scene's teardown that follows finds nothing to destroy.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext())
        if (auto* c = reinterpret_cast<Joint2D*>(j->GetUserData().pointer)) c->ForgetWorld();
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = FixtureCollider(f)) c->ForgetWorld();
        if (Collider2D* c = BodyCollider(b)) c->ForgetWorld();
        if (Rigidbody2D* rb = BodyRigidbody(b)) rb->ForgetWorld();
    }
}

// The lowest bit of the user data tells the owner: clear for a Rigidbody2D, set for a Collider2D,
// as aligned addresses leave it free. Zero user data, as on the ground body, gives null here and
// in BodyCollider.
Rigidbody2D* PhysicsWorld::BodyRigidbody(const b2Body* b) {
    uintptr_t p = const_cast<b2Body*>(b)->GetUserData().pointer;
    return (p & 1u) ? nullptr : reinterpret_cast<Rigidbody2D*>(p);
}

Collider2D* PhysicsWorld::BodyCollider(const b2Body* b) {
    uintptr_t p = const_cast<b2Body*>(b)->GetUserData().pointer;
    return (p & 1u) ? reinterpret_cast<Collider2D*>(p & ~uintptr_t{1}) : nullptr;
}

void PhysicsWorld::ReserveContacts(int count) {
    if (count <= 0) return;
    // Box2D takes a contact from its block allocator's pool for blocks of that size, and mallocs
    // a new chunk when the pool is empty. The allocator has no reserve: blocks of the same size
    // are drawn through the one public way in, the proxy lists of a chain's fixtures (one proxy
    // per chain piece), on a body that is off, so no proxy joins the broad phase; destroying
    // the body hands every block back to the pools. The body leaves the body list as it came.
    const size_t proxySize = sizeof(b2FixtureProxy);
    const int pieces = static_cast<int>((sizeof(b2Contact) + proxySize - 1) / proxySize);
    std::array<b2Vec2, 32> points{};
    if (pieces + 1 > static_cast<int>(points.size())) return;
    for (int i = 0; i <= pieces; ++i)
        points[static_cast<size_t>(i)] = b2Vec2(static_cast<float>(i), 0);
    b2ChainShape chain;
    chain.CreateChain(points.data(), pieces + 1, points[0], points[static_cast<size_t>(pieces)]);
    b2BodyDef holderDef;
    holderDef.enabled = false;
    b2Body* holder = world_->CreateBody(&holderDef);
    b2FixtureDef def;
    def.shape = &chain;
    for (int i = 0; i < count; ++i)
        holder->CreateFixture(&def);
    // The fixtures carry no collider: the destruction listener passes them by.
    world_->DestroyBody(holder);
#if defined(TW_BOX2D_RESERVE_BROAD_PHASE)
    // The broad phase's candidate pairs (each touch can be found from both of its proxies) and
    // moved proxies, which it otherwise grows in the step that first needs more.
    world_->ReserveBroadPhase(2 * count, count / 2);
#endif
}

b2Body* PhysicsWorld::GroundBody() {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void PhysicsWorld::SyncTransforms() {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        // With applyMoves false PreStep only syncs, so pending MovePosition and MoveRotation
        // targets stay for the next real step.
        if (Rigidbody2D* rb = BodyRigidbody(b))
            rb->PreStep(0, false);
        else if (Collider2D* c = BodyCollider(b))
            c->SyncOwnBody();
    }
}

void PhysicsWorld::PrepareStep(float dt) {
    writeList_.clear();
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (Rigidbody2D* rb = BodyRigidbody(b)) {
            int depth = rb->PreStep(dt, true);
            // A depth of -1 means there is nothing to write back, for example because the body is
            // disabled or static.
            if (depth >= 0) writeList_.push_back({depth, static_cast<int>(writeList_.size()), rb});
        } else if (Collider2D* c = BodyCollider(b)) {
            c->SyncOwnBody();
        }
    }
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    world_->Step(dt, velocityIterations, positionIterations);

    // Parents first: a body's transform is written after every body above it has been.
    // Same depth keeps the body list's order (the sequence breaks ties): stable, and std::sort
    // needs no buffer.
    std::sort(writeList_.begin(), writeList_.end(), [](const WriteEntry& x, const WriteEntry& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.seq < y.seq;
    });
    written_.clear();
    writtenKeys_.clear();
    for (const WriteEntry& e : writeList_) {
        e.body->PostStep();
        e.body->WriteToTransform(*this);
    }
    writeList_.clear();
}

// The pointer goes into written_, so it holds only until the next RememberWritten. Null means the
// transform was not written in this pass, and the caller has to walk the hierarchy.
PhysicsWorld::Written* PhysicsWorld::FindWritten(const Transform* t) {
    // Parents sit in the previous depth band, near the end: search backwards.
    for (size_t i = writtenKeys_.size(); i-- > 0;)
        if (writtenKeys_[i] == t) return &written_[i];
    return nullptr;
}

const Affine& PhysicsWorld::PoseOf(Written& w) {
    if (!w.hasPose) {
        w.pose = w.parentPose * Affine::Local(w.local, w.localRotation, w.localScale);
        w.hasPose = true;
    }
    return w.pose;
}

float PhysicsWorld::RotationOf(Written& w) {
    // Its chain has not changed since it was written: what a walk would give now.
    if (!w.hasRotation) {
        w.rotation = w.transform->rotation();
        w.hasRotation = true;
    }
    return w.rotation;
}

// Slot in the upper 32 bits, generation below; ordering the two values makes (a, b) and (b, a) the
// same key.
PhysicsWorld::PairKey::PairKey(const Collider2D& a, const Collider2D& b) {
    auto full = [](const Collider2D& c) {
        const ObjectId id = c.GetObjectId();
        return (uint64_t{id.slot} << 32) | id.generation;
    };
    lo = full(a);
    hi = full(b);
    if (lo > hi) std::swap(lo, hi);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = FixtureCollider(fa);
    Collider2D* b = FixtureCollider(fb);
    if (!a || !b || a == b) return;
    const PairKey key(*a, *b);
    // When a capsule's three fixtures touch in turn, the count goes from 1 to 3 but only the first
    // makes an event.
    auto it = FindTouch(key);
    if (it != touching_.end() && it->first == key) {
        ++it->second;
        return;  // another piece of the same pair already touches
    }
    touching_.insert(it, {key, 1});
    ContactEvent e;
    e.a = Ref<Collider2D>(a);
    e.b = Ref<Collider2D>(b);
    e.trigger = fa->IsSensor() || fb->IsSensor();
    // GetWorldManifold leaves wm unfilled when the manifold has no points, so wm is read only in
    // the branch that has some.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2Vec2 p;
    if (contact->GetManifold()->pointCount > 0) {
        p = wm.points[0];
        if (contact->GetManifold()->pointCount > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        e.normal = FromB2(wm.normal);
    } else {
        // Sensors have no manifold: the middle of the two boxes.
        b2AABB boxA = fa->GetAABB(0), boxB = fb->GetAABB(0);
        p = 0.5f * (boxA.GetCenter() + boxB.GetCenter());
        b2Vec2 d = bb->GetPosition() - ba->GetPosition();
        if (d.Normalize() > 0) e.normal = FromB2(d);
    }
    e.point = FromB2(p);
    // Velocity of B's body at the point minus that of A's: with A at rest and B falling at 3 this
    // is (0, -3).
    e.relativeVelocity =
        FromB2(bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p));
    events_.push_back(e);
}

// Counts down what BeginContact counted up. The pair leaves with its last touching piece, so a
// later touch makes a new event; the end itself queues none.
void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* a = FixtureCollider(contact->GetFixtureA());
    Collider2D* b = FixtureCollider(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const PairKey key(*a, *b);
    auto it = FindTouch(key);
    if (it == touching_.end() || !(it->first == key)) return;
    if (--it->second <= 0) touching_.erase(it);
}

// Binary search for the first entry not below k, which is also where k must be inserted to keep
// the order. The entry may hold another key, so callers compare it themselves.
std::vector<std::pair<PhysicsWorld::PairKey, int>>::iterator PhysicsWorld::FindTouch(
    const PairKey& k) {
    return std::lower_bound(
        touching_.begin(), touching_.end(), k,
        [](const std::pair<PairKey, int>& e, const PairKey& key) { return e.first < key; });
}

// Box2D calls this when destroying a body takes a joint with it. The joint is freed right after,
// so its component has to hear of it now.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* c = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) c->JointLost();
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = FixtureCollider(fixture)) c->FixtureLost(fixture);
}

}  // namespace tw
