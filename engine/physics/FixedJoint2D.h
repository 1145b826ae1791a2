#pragma once
#include "engine/physics/Joint2D.h"

namespace tw {

// Welds two bodies in the relative pose they have when the joint is built.
class FixedJoint2D : public Joint2D {
public:
    // Zero frequency: rigid. Otherwise the angular hold is a spring of that frequency (Hz).
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* a, b2Body* b, Vec2 localA, Vec2 localB) override;

private:
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace tw
