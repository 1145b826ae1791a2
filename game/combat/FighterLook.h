#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"

enum class HeadShape { Round, Square, Tall, Wide };

// How one fighter is painted: the limbs in its colour (the far side a shade darker) inside an
// ink rim, a head of its own shape with its headgear, brows when it is an enemy.
struct FighterLook {
    std::string key;  // names its sprites in the atlas
    tw::Color fill;
    tw::Color farFill;
    tw::Color rim;
    tw::Color accent;
    Headgear headgear = Headgear::None;
    HeadShape head = HeadShape::Round;
    float facing = 1;  // +1: looks right
    bool angry = false;
    float scale = 1;  // body size relative to the standard fighter
};

namespace FighterLooks {

// The player's hero `hero` as its portrait shows it.
FighterLook ForHero(const HeroRosterEntry& hero);
// An enemy: its tint and build from the roster, with a head and headgear of its own.
FighterLook ForEnemy(const EnemyRosterEntry& enemy);

}  // namespace FighterLooks
