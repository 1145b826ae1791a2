#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A steady spin of 100 degrees a second about the vertical axis. The arena is flat, so the turn
// shows as the object narrowing and widening (its width times the cosine of the angle).
class Rotate : public tw::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100;

    // (x, y, z) Euler angles in degrees, taken on the first frame; y is the one that turns.
    tw::Vec2 angle;  // x: the angle about y, y: the angle about z
    void Start() override;
    void Update() override;

private:
    tw::Vec2 baseScale_{1, 1};
};
