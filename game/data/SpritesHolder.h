#pragma once
#include <vector>

#include "engine/render/Sprite.h"

// The shared reward icons of the wheels, the hero screen and the end-of-match popup, and every
// hero's and enemy's portrait by id.
struct SpritesHolder {
    tw::SpriteRef Gold;
    tw::SpriteRef Gem;
    tw::SpriteRef Video;
    tw::SpriteRef Energy;
    tw::SpriteRef Booster1;  // health up
    tw::SpriteRef Booster2;  // power up
    tw::SpriteRef Booster3;  // weapon
    tw::SpriteRef Day7Reaward;
    tw::SpriteRef XIcon;
    std::vector<tw::SpriteRef> HeroIcons;   // by hero id
    std::vector<tw::SpriteRef> EnemyIcons;  // by enemy id

    // The game's icons. They are painted once per run; later calls share the same sprites.
    static SpritesHolder Create();
};
