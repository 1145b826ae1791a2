#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A box with round ends, `size` being the whole capsule; made of two circles and a box.
class CapsuleCollider2D : public Collider2D {
public:
    CapsuleCollider2D() = default;
    CapsuleCollider2D(Vec2 size, CapsuleDirection2D direction)
        : size_(size), direction_(direction) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace tw
