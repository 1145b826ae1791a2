/*
 * Describes a box as one four-cornered piece centred on the collider's offset; a new size rebuilds
 * the fixtures of a live collider.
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
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        s.AddPoint(o + corner);
    out.push_back(s);
}

}  // namespace tw
