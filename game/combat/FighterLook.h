#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"

enum class HeadShape { Round, Square, Tall, Wide };

// How one fighter is painted: a stick figure in its colour (the far limbs a shade darker) inside
// an ink outline, a head of its own shape with its headgear, brows when it is an enemy. The
// player's hero also wears its mark colour: a band round the outline and a ring at its feet.
struct FighterLook {
    std::string key;  // names its sprites in the atlas
    tw::Color fill;
    tw::Color farFill;
    tw::Color rim;
    tw::Color accent;
    tw::Color mark;  // the hero's own colour; unused on enemies
    Headgear headgear = Headgear::None;
    HeadShape head = HeadShape::Round;
    float facing = 1;  // +1: looks right
    bool angry = false;
    float scale = 1;  // body size relative to the standard fighter
};

namespace FighterLooks {

// The player's hero `hero` as its portrait shows it.
FighterLook ForHero(const HeroRosterEntry& hero);
// The colour that marks the player's hero `hero`: its accent, or its tint where the accent is
// too dark or too grey to stand out on the arena's backdrop or from a grey enemy.
tw::Color MarkOf(const HeroRosterEntry& hero);
// An enemy: its tint and build from the roster, with a head and headgear of its own.
FighterLook ForEnemy(const EnemyRosterEntry& enemy);

}  // namespace FighterLooks
