#pragma once
#include <string>
#include <vector>

namespace tw {
class GameObject;

// What of the UI under `root` a player would find inside a phone's cut-out: every shown Button
// and every shown Text with something to say whose rectangle (for a text, the part its letters
// take) reaches outside Screen::safeArea(), one "path (x, y, w x h)" line each. Strips that span
// the whole screen (a banner's tap area, a backdrop that takes every touch) are not controls one
// aims at and are left out. Layout is brought up to date first.
std::vector<std::string> ControlsOutsideSafeArea(const GameObject& root);

}  // namespace tw
