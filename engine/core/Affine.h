#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Transform.h"

namespace tw {

// 2D affine map [a c tx; b d ty]: a transform's pose, for the hierarchy and for drawing.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyDir(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // How much the map stretches lengths (geometric mean of both axes).
    float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

    static Affine Local(Vec2 p, float rotDeg, Vec2 s) {
        if (rotDeg == 0) return {s.x, 0, 0, s.y, p.x, p.y};
        float r = rotDeg * Mathf::Deg2Rad;
        float cs, sn;
        Mathf::SinCos(r, sn, cs);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
    }
    static Affine Local(const Transform& t) {
        return Local(t.localPosition(), t.localRotation(), t.localScale());
    }
    // The transform's full pose, parents included.
    static Affine World(const Transform& t) {
        Affine m = Local(t);
        for (const Transform* p = t.parent(); p; p = p->parent())
            m = Local(*p) * m;
        return m;
    }
};

}  // namespace tw
