#pragma once
#include <string_view>

// The match's own time-scale requests besides each fighter's hit window (engine Time keys).
inline constexpr std::string_view kPopupScaleKey = "popup";       // the pause popup is open
inline constexpr std::string_view kHitStopScaleKey = "hit-stop";  // the fatal hit freezes
// How long the fatal hit freezes the fight, in real seconds: a few frames.
inline constexpr float kHitStopSeconds = 0.08f;
