/*
 * Declares a round collider whose radius is in the object's own units; Collider2D multiplies it by
 * the larger axis scale.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace tw
