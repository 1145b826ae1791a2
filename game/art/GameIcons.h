#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/art/Palette.h"
#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"
#include "game/art/WeaponRoster.h"

namespace tw {
class IconPainter;
}

// The game's icon art, painted in code once per run and kept in the shared atlas, in the colours
// of the Palette: every icon reads at thumb size on the dark blue-violet screens.
namespace GameIcons {

inline constexpr int kIconSize = 128;

// A stick figure in a fighting stance on a round badge (cyan ring), with the hero's headgear.
tw::SpriteRef HeroPortrait(const HeroRosterEntry& hero);
// The same for an enemy: red ring, angry brows, built to the enemy's size.
tw::SpriteRef EnemyPortrait(const EnemyRosterEntry& enemy);
// A weapon silhouette, blade up and to the right; twin weapons are drawn crossed.
tw::SpriteRef Weapon(const WeaponRosterEntry& weapon);

tw::SpriteRef GoldCoin();
tw::SpriteRef Gem();
tw::SpriteRef Video();
tw::SpriteRef Energy();
tw::SpriteRef BoosterHealth();  // booster 1: health up
tw::SpriteRef BoosterPower();   // booster 2: power up
tw::SpriteRef BoosterWeapon();  // booster 3: weapon
tw::SpriteRef Day7Prize();
tw::SpriteRef XIcon();

// A limp stick figure tumbling head over heels: the start-up screen's ragdoll. `size` pixels.
tw::SpriteRef TumblingRagdoll(int size, uint32_t tint);
// The same figure painted onto a canvas of at least `size` pixels, at its top-left corner.
void PaintTumblingRagdoll(tw::IconPainter& p, int size, uint32_t tint);

}  // namespace GameIcons
