#pragma once
#include "engine/core/Math.h"

// The match HUD's layout (GameplayUI::Create, in GameplayUILayout.cpp): the sizes its behaviour
// shares. Layout units: the canvas is 1080 units high at any aspect (16:9 is 1920 wide, 21:9
// 2520), so the top band and the corners keep their size and a wider phone only widens the
// middle.
namespace HudLayout {

// Portraits are fitted into this box.
inline constexpr tw::Vec2 kIconFit{100, 100};
// Clear of the screen's rounded corners, inside the safe area.
inline constexpr float kMargin = 24;
// A health bar's height, and the gap between the two enemy bars.
inline constexpr float kBarHeight = 150;
inline constexpr float kBarGap = 16;
// How far an edge mark's arrow sits from the mark's centre.
inline constexpr float kArrowOffset = 70;

}  // namespace HudLayout
