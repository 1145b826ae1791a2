#pragma once
#include <vector>

#include "engine/core/Math.h"

// The crown a champion wears, as the points of its outline over a head of radius `r` centred at
// `head` (y grows downwards, as the painters draw): three points between two dips, on a band.
// One shape for the hero's icon and the fighter in the arena.
inline std::vector<tw::Vec2> CrownShape(tw::Vec2 head, float r) {
    const float x = head.x, y = head.y;
    return {{x - r * 0.9f, y - r * 0.55f}, {x - r * 0.98f, y - r * 1.6f},
            {x - r * 0.45f, y - r * 1.1f}, {x, y - r * 1.85f},
            {x + r * 0.45f, y - r * 1.1f}, {x + r * 0.98f, y - r * 1.6f},
            {x + r * 0.9f, y - r * 0.55f}};
}
