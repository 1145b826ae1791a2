/*
 * Builds a capsule from simple pieces: a circle at each end and a box between them, all centred on
 * the offset. Changing the size or direction rebuilds a live collider.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>

namespace tw {

void CapsuleCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    Changed();
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float across = vertical ? size_.x : size_.y;
    const float along = vertical ? size_.y : size_.x;
    const float r = across * 0.5f;
    // A capsule shorter than it is wide is a circle.
    const float half = std::max(0.f, along * 0.5f - r);
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    const Vec2 o = offset();
    // The default 0.5 by 1 vertical capsule has r = 0.25 and half = 0.25: circles at y -0.25 and
    // 0.25, and a 0.5 by 0.5 box between.
    for (float sgn : {-1.f, 1.f}) {
        // With no straight part both circles would coincide, so one is enough.
        if (half <= 0 && sgn > 0) break;
        ColliderShape c;
        c.circle = true;
        c.center = o + axis * (half * sgn);
        c.radius = r;
        out.push_back(c);
    }
    if (half > 0) {
        ColliderShape box;
        for (Vec2 corner : {o - axis * half - side * r, o - axis * half + side * r,
                            o + axis * half + side * r, o + axis * half - side * r})
            box.AddPoint(corner);
        out.push_back(box);
    }
}

}  // namespace tw
