#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/combat/FighterLook.h"

// The sprites of a fighter's body, painted once per look and size into the shared atlas. Every
// piece is a bright fill inside a thick ink rim, so limbs read as bold strokes at phone size.
namespace FighterArt {

// Pixels per world unit of the body sprites.
inline constexpr float kPixelsPerUnit = 128;
// The rim, in world units; it lies inside the collider's outline.
inline constexpr float kRim = 0.05f;

enum class LimbEnd { None, Fist, Foot };

// A limb of `size` (the capsule of its collider), in the far or near colour, with a fist or a
// foot at its lower end.
tw::SpriteRef Limb(const FighterLook& look, tw::Vec2 size, bool far, LimbEnd end);
tw::SpriteRef Torso(const FighterLook& look, tw::Vec2 size);
tw::SpriteRef Hip(const FighterLook& look, float radius);
// The head of `radius` with its face and headgear; the sprite is kHeadCanvas radii wide and
// high, centred on the head.
inline constexpr float kHeadCanvas = 4.4f;
tw::SpriteRef Head(const FighterLook& look, float radius);

}  // namespace FighterArt
