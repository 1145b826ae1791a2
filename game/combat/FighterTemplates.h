#pragma once
#include "game/combat/FighterLook.h"

namespace tw {
class GameObject;
}

// The fighters of the game, built from the one fighter definition: a template for every hero
// (the player's fighter) and every enemy, registered under HeroesHolder's paths.
namespace FighterTemplates {

// The child of the player's root that carries the ring at the hero's feet.
inline constexpr const char* kHeroMarkName = "HeroMark";

// Builds a whole fighter under `root`: the root body with the fighter's components, the limbs
// with their joints, detectors, rig components and sprites.
void BuildFighter(tw::GameObject& root, const FighterLook& look, bool isPlayer);

// Paint the sprites of the hero's (the player's) or the enemy's figure into the shared atlas,
// so that building the fighter later paints nothing: the loading screen calls them for the
// match it loads. Unknown ids paint nothing.
void PaintHeroAhead(int heroId);
void PaintEnemyAhead(int enemyId);

// Registers every hero's HeroInGame and every enemy's enemyInGame template (once).
void Register();

}  // namespace FighterTemplates
