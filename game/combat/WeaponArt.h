#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/art/WeaponRoster.h"

// How each kind of weapon is held and drawn: laid along +x from the grip, which sits in the
// fist. Sizes are world units; the art is bright steel and wood inside a thick ink rim so a
// weapon reads at phone size.
namespace WeaponArt {

struct Shape {
    float back;          // grip behind the fist
    float length;        // whole weapon, grip included
    float thickness;     // the art's height (heads of axes and hammers included)
    float hitThickness;  // of the collider over the part beyond the fist
    float mass;
};

Shape ShapeOf(WeaponShape shape);
tw::SpriteRef Sprite(WeaponShape shape);

}  // namespace WeaponArt
