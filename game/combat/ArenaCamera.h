#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Keeps the match camera on the player inside the arena's walls, and at the end of a match on
// the fighter the match ends with. The full match camera (zoom, edge marks) replaces it.
class ArenaCamera : public tw::Behaviour {
public:
    float speed = 4;
    // World units the view may show below the floor (the ad banner covers the screen's foot).
    static constexpr float kBelowFloor = 1.4f;

    void LateUpdate() override;

private:
    tw::Vec2 focus_;
    bool hasFocus_ = false;
};
