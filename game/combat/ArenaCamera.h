#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameplayManager;

// Keeps the match camera on the player inside the arena's walls, and at the end of a match on
// the fighter the match ends with; tells the HUD where enemies out of view are. The full match
// camera (with its zoom) replaces it.
class ArenaCamera : public tw::Behaviour {
public:
    float speed = 4;
    // World units the view may show below the floor (the ad banner covers the screen's foot).
    static constexpr float kBelowFloor = 1.4f;
    // An enemy this far outside the view gets its mark at the screen's edge.
    static constexpr float kEdgeIconMargin = 1.f;

    void LateUpdate() override;

private:
    void ReportEdgeIcons(const GameplayManager& match, const tw::Rect& view) const;
    tw::Vec2 focus_;
    bool hasFocus_ = false;
};
