#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace tw {

// Procedural sprites, painted once into the shared atlas and cached by their parameters. They are
// white unless a colour is given, so a renderer's colour tints them.
namespace Shapes {
// A disc `diameter` pixels wide.
SpriteRef Circle(int diameter, Color color = Color::White(), float pixelsPerUnit = 100);
// A ring (circle outline) `thickness` pixels thick.
SpriteRef Ring(int diameter, float thickness, Color color = Color::White(),
               float pixelsPerUnit = 100);
// A disc fading from opaque at the centre to clear at the rim (particles, glows).
SpriteRef SoftCircle(int diameter, float pixelsPerUnit = 100);
// A pill `width` x `height` with fully round ends.
SpriteRef Capsule(int width, int height, Color color = Color::White(), float pixelsPerUnit = 100);
// A box with round corners; its nine-slice border is the corner radius, so UI images can stretch
// it to any size.
SpriteRef RoundedBox(int width, int height, float radius, Color color = Color::White(),
                     float pixelsPerUnit = 100);
// A rounded box drawn as an outline only (frames, hover rings); sliced like RoundedBox.
SpriteRef RoundedFrame(int width, int height, float radius, float thickness,
                       Color color = Color::White(), float pixelsPerUnit = 100);
// A filled polygon; points in pixels inside a `width` x `height` canvas (y down). `key` names it
// in the cache.
SpriteRef Polygon(const std::string& key, int width, int height, const std::vector<Vec2>& points,
                  Color color = Color::White(), float pixelsPerUnit = 100);
// A regular polygon (triangle, hexagon, star points...) inscribed in a circle.
SpriteRef RegularPolygon(int sides, int diameter, float rotationDeg = 0,
                         Color color = Color::White(), float pixelsPerUnit = 100);
// A vertical gradient from `top` to `bottom` (backgrounds, bar shading).
SpriteRef Gradient(int width, int height, Color top, Color bottom, float pixelsPerUnit = 100);
}  // namespace Shapes

}  // namespace tw
