#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

// A convex outline (its convex hull is used); more than eight points are split into pieces.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace tw
