/*
 * Turns a stored outline, shifted by the collider's offset, into shapes small enough for a Box2D
 * polygon.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace tw {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    Changed();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
    const size_t n = points_.size();
    // Fewer than three points enclose no area, so out is left as it came.
    if (n < 3) return;
    const Vec2 o = offset();
    if (n <= b2_maxPolygonVertices) {
        ColliderShape s;
        for (Vec2 p : points_)
            s.AddPoint(p + o);
        out.push_back(s);
        return;
    }
    // Fan of pieces sharing the first point; each piece has up to eight points.
    size_t i = 1;
    while (i + 1 < n) {
        ColliderShape s;
        s.AddPoint(points_[0] + o);
        size_t end = std::min(n, i + b2_maxPolygonVertices - 1);
        for (size_t k = i; k < end; ++k)
            s.AddPoint(points_[k] + o);
        out.push_back(s);
        // The last point is used again, so neighbouring pieces share an edge with no gap: ten
        // points give 0 to 7, then 0, 7, 8, 9.
        i = end - 1;
    }
}

}  // namespace tw
