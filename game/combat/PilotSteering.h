#pragma once
#include "engine/core/Math.h"

class GameplayManager;

// How a developer's pilot (and the scripted fight tests) hold the stick: at the nearest enemy,
// bending away from any switched-on obstacle on the way. Zero when there is nothing to chase.
namespace PilotSteering {

// Obstacle parts closer than this push the direction away.
inline constexpr float kAvoidRadius = 4.5f;

tw::Vec2 Direction(const GameplayManager& match);

// Holds the running match's stick that way for this frame (let go once the match's end is
// prepared); nothing outside a match.
void SteerRunningMatch();

}  // namespace PilotSteering
