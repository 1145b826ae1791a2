/*
 * Reports the collider as a single circle around its offset; a new radius rebuilds a live
 * collider.
 */
#include "engine/physics/CircleCollider2D.h"

namespace tw {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.circle = true;
    s.center = offset();
    s.radius = radius_;
    out.push_back(s);
}

}  // namespace tw
