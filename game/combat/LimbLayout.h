#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "game/combat/BodyType.h"

// Where one limb of the ragdoll sits and how it swings: positions are from the pelvis (the
// fighter's root), in world units, with the fighter standing upright.
struct LimbLayout {
    std::string_view name;
    std::string_view parent;  // empty: hung on the root
    BodyType type;
    tw::Vec2 center;
    tw::Vec2 size;       // capsule along y; x = 0: a disc of radius y
    tw::Vec2 pin;        // the hinge, from the pelvis
    float lower, upper;  // hinge limits, degrees from the standing pose
    float mass;
    float stiffness;  // friction torque of the hinge: how firmly the limb keeps its pose
    bool trails;      // loses its weight while the player steers
};
