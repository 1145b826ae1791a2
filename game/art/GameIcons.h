#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/data/EnemyRoster.h"
#include "game/data/HeroRoster.h"
#include "game/data/WeaponRoster.h"

// The game's icon art, painted in code once per run and kept in the shared atlas. One style for
// all of it: bright fills with a thick dark ink outline, so every icon reads at thumb size on the
// dark blue-violet screens.
namespace GameIcons {

inline constexpr int kIconSize = 128;

// The palette the icons and the title art share.
namespace Palette {
inline constexpr uint32_t kInk = 0x120A2E;        // outlines
inline constexpr uint32_t kNight = 0x1A1040;      // background, bottom
inline constexpr uint32_t kDusk = 0x3A2A7A;       // background, top
inline constexpr uint32_t kHeroRing = 0x3FE0FF;   // heroes' badge ring
inline constexpr uint32_t kEnemyRing = 0xFF3B5C;  // enemies' badge ring
inline constexpr uint32_t kGold = 0xFFC531;
inline constexpr uint32_t kHot = 0xFF4FB8;
inline constexpr uint32_t kGreen = 0x3CD678;  // buttons that go on
}  // namespace Palette

tw::Color FromHex(uint32_t rgb, float alpha = 1.f);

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

}  // namespace GameIcons
