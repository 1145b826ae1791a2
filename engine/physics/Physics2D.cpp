/*
 * Forwards the free physics functions to the running engine's PhysicsSystem and keeps no state of
 * its own. Queries first sync transforms, so they see poses set in code since the last step. The
 * circle and box queries then build a Box2D shape and share one helper, which narrows by bounding
 * box before testing the exact shape.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsVectors.h"

namespace tw::Physics2D {

void SetLayerName(int layer, std::string name) {
    PhysicsSystem::Get().SetLayerName(layer, std::move(name));
}
int NameToLayer(std::string_view name) {
    return PhysicsSystem::Get().NameToLayer(name);
}
std::string LayerToName(int layer) {
    return PhysicsSystem::Get().LayerToName(layer);
}

// Makes the scene's world if it does not exist yet, so this can run before the first body.
void ReserveContacts(const GameObject& inScene, int count) {
    PhysicsSystem::Get().WorldFor(inScene).ReserveContacts(count);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name adds nothing, as NameToLayer gives -1 and LayerBit turns that into 0. Names
    // on layers 1 and 3 give 2 | 8 = 10.
    for (std::string_view n : names)
        mask |= LayerBit(NameToLayer(n));
    return mask;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
    return PhysicsSystem::Get().GetIgnoreLayerCollision(a, b);
}

Vec2 gravity() {
    return PhysicsSystem::Get().gravity();
}
void SetGravity(Vec2 g) {
    PhysicsSystem::Get().SetGravity(g);
}

namespace {
std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                                 bool hitTriggers, bool all) {
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncTransforms();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    std::vector<Collider2D*> out;
    sys.QueryOverlap(
        [&](Collider2D& c) {
            // A collider with several fixtures can be reported several times; it is listed once,
            // and returning true moves on to the next fixture.
            for (Collider2D* seen : out)
                if (seen == &c) return true;
            out.push_back(&c);
            // False ends the query, so without `all` the list holds at most one collider.
            return all;
        },
        FromB2(box.lowerBound), FromB2(box.upperBound),
        [&](b2Fixture& f) { return PhysicsSystem::FixtureOverlaps(f, shape, xf); }, mask,
        hitTriggers);
    return out;
}
}  // namespace

Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask, bool hitTriggers) {
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncTransforms();
    Collider2D* found = nullptr;
    // The small box only gathers candidates; TestPoint decides on the exact point.
    const Vec2 e{1e-4f, 1e-4f};
    sys.QueryOverlap(
        [&](Collider2D& c) {
            found = &c;
            return false;
        },
        point - e, point + e, [&](b2Fixture& f) { return f.TestPoint(ToB2(point)); }, layerMask,
        hitTriggers);
    return found;
}

Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool hitTriggers) {
    b2CircleShape circle;
    circle.m_radius = radius;
    // The circle sits at its own local origin, so the transform alone places it.
    b2Transform xf(ToB2(center), b2Rot(0));
    auto found = Overlap(circle, xf, layerMask, hitTriggers, false);
    // This is the first match in query order, not the nearest to the center.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                          bool hitTriggers) {
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(ToB2(center), b2Rot(0));
    return Overlap(circle, xf, layerMask, hitTriggers, true);
}

Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask, bool hitTriggers) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a 2 by 1 box passes 1 and 0.5. The lower bound keeps a zero or
    // negative size from giving a degenerate polygon.
    box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
    b2Transform xf(ToB2(center), b2Rot(angle * Mathf::Deg2Rad));
    auto found = Overlap(box, xf, layerMask, hitTriggers, false);
    return found.empty() ? nullptr : found.front();
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                     bool hitTriggers) {
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncTransforms();
    return sys.Raycast(origin, direction, distance, layerMask, hitTriggers);
}

}  // namespace tw::Physics2D
