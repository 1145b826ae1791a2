#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/combat/FighterLook.h"
#include "game/combat/LimbStrokes.h"

// The sprites of a fighter's stick figure, painted once per shape and colour into the shared
// atlas. Each limb carries its strokes filled in the fighter's colour, and under every fill of
// the figure the same strokes grown by kOutline in ink: together they read as one thick-stroke
// figure inside one dark outline, as the menus draw the fighters.
namespace FighterArt {

// Pixels per world unit of the body sprites.
inline constexpr float kPixelsPerUnit = 128;
// The ink around the whole figure, in world units outside the fill.
inline constexpr float kOutline = 0.06f;
// The band of the hero's colour outside the ink that tells the player's fighter from enemies.
inline constexpr float kHalo = 0.07f;

// A limb's strokes, or the head's disc in the shape `head`, filled in `fill`.
tw::SpriteRef Fill(const LimbStrokes& strokes, HeadShape head, tw::Color fill);
// The same grown by `grow` on every side, in white: the renderer's colour makes it the ink
// outline or the hero's band.
tw::SpriteRef Band(const LimbStrokes& strokes, HeadShape head, float grow);
// The face and headgear on a head of `radius`: the sprite is kHeadCanvas radii wide and high,
// centred on the head, and drawn over the head's fill.
inline constexpr float kHeadCanvas = 4.4f;
tw::SpriteRef Face(const FighterLook& look, float radius);
// A gloved hero's fist, at the end of its forearm's strokes.
tw::SpriteRef Glove(const FighterLook& look, const LimbStrokes& forearm);
// The hero's mark at its feet, in white: a flat ring round a faint disc.
inline constexpr float kFeetMarkWidth = 1.2f;
inline constexpr float kFeetMarkHeight = 0.32f;
tw::SpriteRef FeetMark();

}  // namespace FighterArt
