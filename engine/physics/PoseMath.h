#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace tw {

// The same 2D affine maps Transform composes ([a c tx; b d ty]), so the physics layer can write a
// body's pose into a deep hierarchy without walking it again for every body.
struct PoseAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static PoseAffine Local(Vec2 p, float rotDeg, Vec2 s) {
        const float r = rotDeg * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
    }
    static PoseAffine World(const Transform& t) {
        PoseAffine m = Local(t.localPosition(), t.localRotation(), t.localScale());
        for (const Transform* p = t.parent(); p; p = p->parent())
            m = Local(p->localPosition(), p->localRotation(), p->localScale()) * m;
        return m;
    }
    PoseAffine operator*(const PoseAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 InverseApply(Vec2 p) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return p;
        const float id = 1.f / det;
        const float x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) * id, (-b * x + a * y) * id};
    }
};

}  // namespace tw
