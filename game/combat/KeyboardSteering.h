#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {
class FloatingJoystick;
}  // namespace tw

// Desktop keys steer like the on-screen stick: WASD or the arrows hold the match's joystick
// (the one the HUD chose) in that direction, through the same stick the finger uses.
class KeyboardSteering : public tw::Behaviour {
public:
    // Holds `stick` (and the game's stick on it) in `direction`; zero lets go.
    static void Feed(tw::FloatingJoystick& stick, tw::Vec2 direction);
    // The direction the held keys give, each axis -1, 0 or 1.
    static tw::Vec2 KeyDirection();

    void Update() override;

private:
    bool wasHeld_ = false;
};
