/*
 * A rectangle centred on the collider's offset, one unit square by default, given to Collider2D as
 * a single polygon.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace tw
