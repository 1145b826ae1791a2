#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/progression/GateManager.h"

// Draws a gate map in code under `parent`: three gates on a path with the two line segments
// between them and the off-path points the scrolling gates come from and go to. Returns the map,
// set up but not loaded.
namespace GateMapView {
inline constexpr float kGateSpacing = 330;
GateManager& Build(tw::GameObject& parent, tw::Vec2 position = {});
}  // namespace GateMapView
