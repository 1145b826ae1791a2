#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/rewards/SpinEngine.h"

// Draws a light-chase wheel in code under `parent`: a round board with eight prize slots on a
// ring, each with its light, taken mark and winner highlight, and (special wheel) the reset
// caption in the middle. Returns the wheel, set up but not yet woken.
namespace WheelView {
inline constexpr int kSlots = 8;
inline constexpr float kDiameter = 620;
SpinEngine& Build(tw::GameObject& parent, SpinEngine::Type type, tw::Vec2 position = {});
}  // namespace WheelView
