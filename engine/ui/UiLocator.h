#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace tw {

class GameObject;

// Finds what is on screen the way a finger would: objects by their path of names, the screen
// point at a rectangle's centre, and whether a press there would reach the object. Used by test
// drivers and by anything that plays the UI through pointer events.
namespace UiLocator {

// "Canvas/Panel/Button": a loaded root object's name, then children's names. Inactive objects
// count.
GameObject* Find(std::string_view path);
// "Canvas/Panel/Button" for the object, root first.
std::string PathOf(const GameObject* g);
// Centre of the object's rectangle in screen pixels (layout brought up to date first).
Vec2 ScreenPoint(const GameObject& g);
// The object a press at `screen` would hit, if any.
GameObject* HitAt(Vec2 screen);
// Why a press at the object's centre would not reach it: "" when it would, else "hidden" or
// "covered by <path>".
std::string WhyNotTappable(const GameObject& g);
inline bool IsTappable(const GameObject& g) {
    return WhyNotTappable(g).empty();
}

}  // namespace UiLocator

}  // namespace tw
