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

// Registers every hero's HeroInGame and every enemy's enemyInGame template (once).
void Register();

}  // namespace FighterTemplates
