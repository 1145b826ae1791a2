/*
 * Turns a collider's pieces into Box2D fixtures and keeps them in step with its object. Rebuild is
 * the centre: it releases the old fixtures, picks the nearest Rigidbody2D at or above the object
 * or else makes a static body of its own, asks the subclass for shapes through BuildShapes, and
 * creates one fixture per usable piece. So attached_ and ownBody_ are never both set. Changes to
 * shape, scale or owning body go through Rebuild, while trigger, friction, bounciness, density and
 * layer are written to the existing fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Affine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsVectors.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

namespace {

// Convex hull (counter-clockwise) of at most kMaxPoints points, into `hull`; returns the hull's
// size, 0 for a degenerate piece (Box2D asserts on those, so they are refused here). Fixed
// arrays: this runs for every piece of every collider a fighter wakes with.
using HullPoints = std::array<Vec2, ColliderShape::kMaxPoints>;
size_t ConvexHull(HullPoints pts, size_t n, HullPoints& hull) {
    n = std::min(n, pts.size());
    // Insertion sort by x, then y: a handful of points.
    for (size_t i = 1; i < n; ++i)
        for (size_t j = i; j > 0; --j) {
            const Vec2 a = pts[j], b = pts[j - 1];
            if (!(a.x < b.x || (a.x == b.x && a.y < b.y))) break;
            pts[j] = b;
            pts[j - 1] = a;
        }
    // Positive when o, a, b turn left, zero when they lie on a line; popping on <= 0 therefore
    // also drops points in the middle of an edge.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    if (n < 3) return 0;
    std::array<Vec2, 2 * ColliderShape::kMaxPoints> h;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The second pass walks back for the upper side; t keeps it from popping points of the
    // finished lower side.
    for (size_t i = n - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0)
            --k;
        h[k++] = pts[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a duplicate.
    const size_t hn = k > 0 ? k - 1 : 0;
    // Drop points closer than Box2D welds together.
    const float weld = 0.5f * b2_linearSlop;
    size_t count = 0;
    for (size_t i = 0; i < hn; ++i) {
        const Vec2 p = h[i];
        bool near = false;
        for (size_t j = 0; j < count; ++j)
            if ((p - hull[j]).LengthSquared() < weld * weld) near = true;
        if (!near && count < hull.size()) hull[count++] = p;
    }
    if (count < 3 || count > b2_maxPolygonVertices) return 0;
    float area = 0;
    for (size_t i = 0; i < count; ++i) {
        Vec2 a = hull[i], b = hull[(i + 1) % count];
        area += a.x * b.y - a.y * b.x;
    }
    // The loop sums twice the area, so a unit square gives 2 and is halved to 1 here. Slivers are
    // refused.
    return area * 0.5f > 1e-6f ? count : 0;
}

// The layer's own bit (layer 0's for a layer out of range) and the layers it collides with.
b2Filter LayerFilter(int layer) {
    b2Filter filter;
    filter.categoryBits = static_cast<uint16_t>(LayerBit(layer) ? LayerBit(layer) : 1u);
    filter.maskBits = PhysicsSystem::Get().CollisionMaskOf(layer);
    return filter;
}

}  // namespace

Collider2D::~Collider2D() {
    // Release and ForgetWorld both leave these empty, so a collider already let go does nothing
    // here.
    if (!fixtures_.empty() || ownBody_) Release();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}
void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    for (b2Fixture* f : fixtures_)
        f->SetSensor(trigger);
}
void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : fixtures_)
        f->SetFriction(friction);
}
void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_)
        f->SetRestitution(bounciness);
}
void Collider2D::SetDensity(float density) {
    density_ = density;
    for (b2Fixture* f : fixtures_)
        f->SetDensity(density);
    // Box2D does not recompute a body's mass when a fixture's density changes, so the body is told
    // to.
    if (attached_) attached_->RefreshMass();
}

void Collider2D::Changed() {
    if (isLive()) Rebuild();
}

void Collider2D::OnEnable() {
    Rebuild();
}
void Collider2D::OnDisable() {
    Release();
}
void Collider2D::OnDestroy() {
    Release();
}
void Collider2D::OnLayerChanged() {
    Refilter();
}

void Collider2D::OnTransformParentChanged() {
    if (!isLive()) return;
    // Re-parenting keeps the shapes unless the collider now belongs to another body.
    Rigidbody2D* above = FindBodyAbove();
    // The second test catches a live collider that has neither a body above nor one of its own,
    // and so was not built yet.
    if (above != attached_ || (!above && !ownBody_)) Rebuild();
}

// The search starts at the collider's own object. Dying bodies are passed over, so a rebuild does
// not attach to one on its way out.
Rigidbody2D* Collider2D::FindBodyAbove() const {
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody2D>())
            if (!rb->isDying()) return rb;
    return nullptr;
}

void Collider2D::Release() {
    // The fixtures keep pointing here while they go: Box2D ends their touching contacts on the
    // way, and the world must see whose touch ended.
    if (attached_) {
        b2Body* body = attached_->body();
        for (b2Fixture* f : fixtures_)
            if (body) body->DestroyFixture(f);
        fixtures_.clear();
        Rigidbody2D* rb = attached_;
        // Cleared before the body is told, so the collider already counts as detached during that
        // call.
        attached_ = nullptr;
        rb->DetachCollider(*this);
    }
    if (ownBody_ && world_) {
        // Only the body's tag is cleared; the fixtures still point here while DestroyBody ends
        // their contacts. That call frees the fixtures too, so the list is simply emptied
        // afterwards.
        ownBody_->GetUserData().pointer = 0;
        world_->world().DestroyBody(ownBody_);
    }
    fixtures_.clear();
    ownBody_ = nullptr;
    world_ = nullptr;
}

// Drops the pointers without calling Box2D or the Rigidbody2D, unlike Release. It suits only a
// world whose bodies are going anyway, since nothing is destroyed here.
void Collider2D::ForgetWorld() {
    fixtures_.clear();
    attached_ = nullptr;
    ownBody_ = nullptr;
    world_ = nullptr;
}

// Takes out a fixture that was destroyed elsewhere, so that Release does not destroy it a second
// time.
void Collider2D::FixtureLost(b2Fixture* f) {
    fixtures_.erase(std::remove(fixtures_.begin(), fixtures_.end(), f), fixtures_.end());
}

void Collider2D::Rebuild() {
    // Runs before the live check, so a collider that is off or outside a scene ends up with no
    // fixtures.
    Release();
    if (!isLive() || !gameObject().scene()) return;
    const Transform& t = transform();
    b2Body* body = nullptr;
    Affine rel;  // collider frame in the body's frame
    bool childObject = false;
    Rigidbody2D* rb = FindBodyAbove();
    if (rb) {
        rb->EnsureBody();
        body = rb->body();
    }
    if (body) {
        world_ = &PhysicsSystem::Get().WorldFor(rb->gameObject());
        if (&rb->gameObject() != &gameObject()) {
            childObject = true;
            const Transform& bt = rb->transform();
            // Undoes the body's rotation on the offset between the two: a body at (2, 0) turned 90
            // degrees sees a collider at (2, 1) at (1, 0). Scale stays out of this frame because
            // the points are scaled below.
            const Vec2 p =
                Affine::Local({}, -bt.rotation(), {1, 1}).Apply(t.position() - bt.position());
            rel = Affine::Local(p, t.rotation() - bt.rotation(), {1, 1});
            relSig_ = TransformChainSignature(t, &bt);
        }
    } else {
        // Also reached when a Rigidbody2D exists but has no b2Body; clearing rb keeps the collider
        // from attaching to it.
        rb = nullptr;
        world_ = &PhysicsSystem::Get().WorldFor(gameObject());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(t.position());
        def.angle = t.rotation() * Mathf::Deg2Rad;
        def.userData.pointer = PhysicsWorld::TagCollider(this);
        ownBody_ = world_->world().CreateBody(&def);
        body = ownBody_;
        ownSig_ = TransformChainSignature(t);
        ownParent_ = t.parent();
    }

    const Vec2 scale = t.lossyScale();
    builtScale_ = scale;
    // A Box2D circle cannot become an ellipse, so the larger scale wins: a scale of (2, -3)
    // triples the radius.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    auto shapes = PhysicsSystem::Get().shapeScratch().Take();
    BuildShapes(*shapes);

    b2FixtureDef def;
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.filter = LayerFilter(gameObject().layer());
    for (const ColliderShape& s : *shapes) {
        if (s.circle) {
            b2CircleShape circle;
            circle.m_p = ToB2(rel.Apply({s.center.x * scale.x, s.center.y * scale.y}));
            circle.m_radius = s.radius * radiusScale;
            if (circle.m_radius <= b2_linearSlop) continue;
            // CreateFixture copies the shape, so a local that dies with this pass is enough.
            def.shape = &circle;
            fixtures_.push_back(body->CreateFixture(&def));
        } else {
            HullPoints pts, hull;
            const size_t n = static_cast<size_t>(s.pointCount);
            for (size_t i = 0; i < n; ++i)
                pts[i] = rel.Apply({s.points[i].x * scale.x, s.points[i].y * scale.y});
            // A mirroring scale such as (-1, 1) reverses the corner order; the hull puts it back
            // counter-clockwise, as Box2D needs.
            const size_t hullCount = ConvexHull(pts, n, hull);
            if (hullCount == 0) {
                Log::Warning("Collider2D on '" + gameObject().name() +
                             "': a piece is too small or not convex; skipped");
                continue;
            }
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t i = 0; i < hullCount; ++i)
                v[i] = ToB2(hull[i]);
            b2PolygonShape poly;
            poly.Set(v, static_cast<int32>(hullCount));
            def.shape = &poly;
            fixtures_.push_back(body->CreateFixture(&def));
        }
    }
    if (rb) {
        attached_ = rb;
        rb->AttachCollider(*this, childObject);
    }
}

void Collider2D::Refilter() {
    if (fixtures_.empty()) return;
    const b2Filter filter = LayerFilter(gameObject().layer());
    for (b2Fixture* f : fixtures_)
        f->SetFilterData(filter);
}

void Collider2D::SyncOwnBody() {
    if (!ownBody_) return;
    const Transform& t = transform();
    uint64_t sig = TransformChainSignature(t);
    // An object that has not moved returns here, so its static body is left alone.
    if (sig == ownSig_ && t.parent() == ownParent_) return;
    ownSig_ = sig;
    ownParent_ = t.parent();
    ownBody_->SetTransform(ToB2(t.position()), t.rotation() * Mathf::Deg2Rad);
    // Comes last because a changed scale rebuilds, which replaces ownBody_.
    CheckScale();
}

// The pose relative to the body is baked into the fixtures' points, so a child object that moves
// against its body needs new fixtures.
void Collider2D::CheckRelativePose() {
    if (!attached_) return;
    if (TransformChainSignature(transform(), &attached_->transform()) != relSig_) Rebuild();
}

void Collider2D::CheckScale() {
    Vec2 s = transform().lossyScale();
    if (std::fabs(s.x - builtScale_.x) > 1e-5f || std::fabs(s.y - builtScale_.y) > 1e-5f) Rebuild();
}

// True if any piece contains the point, triggers included; a collider without fixtures contains
// nothing.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

}  // namespace tw
