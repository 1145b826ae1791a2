/*
 * Turns the size and offset into one four-cornered shape; a new size goes through Changed(), which
 * rebuilds a live collider.
 */
#include "engine/physics/BoxCollider2D.h"

namespace tw {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
    const Vec2 h = size_ * 0.5f, o = offset();
    ColliderShape s;
    s.points = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    out.push_back(std::move(s));
}

}  // namespace tw
