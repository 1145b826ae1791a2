#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Keeps the match camera on the player inside the arena's walls, and at the end of a match on
// the fighter the match ends with. The full match camera (zoom, edge marks) replaces it.
class ArenaCamera : public tw::Behaviour {
public:
    float speed = 4;

    void LateUpdate() override;

private:
    tw::Vec2 focus_;
    bool hasFocus_ = false;
};
