#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace tw {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace UI {

class PopupDefinition;

// The shared look of the small popups, laid out on the 1920 x 1080 popup canvas for a phone held
// sideways. The canvas keeps the height, so a 21:9 screen only adds room at the sides; panels stay
// inside the middle 1600 units, clear of notches and rounded corners.
namespace PopupLayout {

// About three canvas units to a density-independent pixel on a phone in landscape: a 48 dp touch
// target is at least 144 units high.
inline constexpr float kMinTouch = 150;
inline constexpr float kSafeWidth = 1600;
// The banner takes the bottom of the screen; panels sit this much above the middle and are at
// most kMaxPanelHeight high, so none reaches under it. The canvas matches width and height
// halfway, so a 21:9 screen is about 940 units high: the panels still fit.
inline constexpr float kBannerLift = 50;
inline constexpr float kMaxPanelHeight = 800;
inline constexpr float kButtonFontSize = 46;

tw::Color PanelColor();
tw::Color GoColor();    // a choice that goes on (yes, buy, continue)
tw::Color StopColor();  // a choice that backs out
tw::Color PlainColor();
tw::Color VideoColor();  // a rewarded video

// The dimmer (child "Background") and the panel (child "Panel", centred, `size`) with its title
// (child "Title" of the panel), wired into `popup`.
tw::GameObject& BuildFrame(tw::GameObject& root, PopupDefinition& popup, tw::Vec2 size,
                           const std::string& title);

// A button under `parent` at `pos` from the parent's centre, calling `onClick`.
tw::Button& AddButton(tw::GameObject& parent, const std::string& name, const std::string& label,
                      tw::Color color, tw::Vec2 size, tw::Vec2 pos, std::function<void()> onClick);

// For a button made by AddButton whose handler plays the click sound itself: the press then
// stays silent, so a tap clicks once. Returns the button.
tw::Button& ClicksInHandler(tw::Button& button);

// A rich-text label under `parent` at `pos` from its centre.
tw::Text& AddText(tw::GameObject& parent, const std::string& name, const std::string& text,
                  float fontSize, tw::Vec2 size, tw::Vec2 pos);

}  // namespace PopupLayout
}  // namespace UI
