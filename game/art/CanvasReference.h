#pragma once
#include "engine/core/Math.h"

namespace UI {

// The game's canvases are laid out for a 1920 x 1080 landscape screen, and the art that builds
// UI objects is sized in its units.
inline constexpr tw::Vec2 kReference{1920, 1080};

}  // namespace UI
