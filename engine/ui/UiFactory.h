#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

namespace tw {

class GameObject;
class RectTransform;
class Image;
class Text;
class Button;

// Builds common UI pieces in code. Every object made here has a RectTransform.
namespace UiFactory {
// A root canvas (Canvas + CanvasScaler) in the scene being built or the active scene.
GameObject& CreateCanvas(const std::string& name, int sortOrder = 0,
                         Vec2 referenceResolution = {1920, 1080}, float matchWidthOrHeight = 0.5f);
// A full-screen overlay over everything else (ads, purchase sheets): its own canvas with a high
// sort order and a dimmer child "Dimmer" that takes every touch so nothing below reacts.
GameObject& CreateOverlay(const std::string& name, int sortOrder = 1000,
                          Color dim = Color::RGBA(0, 0, 0, 170));
// An empty UI node under `parent` (centred, 100 x 100).
GameObject& CreateNode(GameObject& parent, const std::string& name);
RectTransform& RectOf(GameObject& g);
// An image under `parent`; with a sprite that has borders it is sliced.
Image& CreateImage(GameObject& parent, const std::string& name, Color color,
                   SpriteRef sprite = nullptr);
// A rounded panel (a sliced rounded box).
Image& CreatePanel(GameObject& parent, const std::string& name, Color color, float radius = 24);
// A label; white with a dark outline by default, the game's readable style.
Text& CreateText(GameObject& parent, const std::string& name, const std::string& text,
                 float fontSize = 40, Color color = Color::White(),
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a label child named "Text".
Button& CreateButton(GameObject& parent, const std::string& name, const std::string& label,
                     Color color, Vec2 size = {320, 110});
}  // namespace UiFactory

}  // namespace tw
