/*
 * Turns a roster entry into the FighterLook that the painting and building code works from. Heroes
 * take colours and headgear from their entry and a head shape that suits the headgear; enemies
 * take tint and scale from theirs and the rest from a table. The key is made from the roster id,
 * so ids must be unique among heroes and among enemies, or sprites would be mixed up.
 */
#include "game/combat/FighterLook.h"

#include <algorithm>
#include <array>

#include "game/art/GameIcons.h"
#include "game/art/Palette.h"

namespace {

// Channels are capped at 1 so that a factor above 1 can lighten; alpha is kept.
tw::Color Shade(tw::Color c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

// Weighs the channels by how bright the eye finds them: pure blue scores 0.11 and is dark, pure
// green scores 0.59 and is not.
bool IsDark(tw::Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.3f;
}

// Measures the gap between the strongest and weakest channel, so white and pale tones count too:
// 0xF0E6D2 has a gap of about 0.12.
bool IsGreyish(tw::Color c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.25f;
}

// What sets each enemy apart beyond its tint and build.
struct EnemyDress {
    Headgear headgear;
    HeadShape head;
    uint32_t accent;
};
constexpr std::array<EnemyDress, 8> kEnemyDress{{
    {Headgear::None, HeadShape::Round, 0xFFFFFF},      // Rookie
    {Headgear::Headband, HeadShape::Round, 0xFFE14D},  // Brawler
    {Headgear::Cap, HeadShape::Square, 0xE23B3B},      // Thug
    {Headgear::Mask, HeadShape::Round, 0xD0103A},      // Ninja
    {Headgear::Topknot, HeadShape::Tall, 0x5B6EE1},    // Knight: a plumed helm
    {Headgear::Spikes, HeadShape::Square, 0xE8E8F0},   // Brute
    {Headgear::Horns, HeadShape::Wide, 0xF0E6D2},      // Berserker
    {Headgear::Crown, HeadShape::Wide, 0xFFC531},      // Champion
}};

// Heroes keep round heads except where the headgear reads better on another shape.
HeadShape HeroHead(Headgear gear) {
    switch (gear) {
        case Headgear::Horns:
            return HeadShape::Wide;
        case Headgear::Mask:
            return HeadShape::Tall;
        case Headgear::Spikes:
            return HeadShape::Square;
        default:
            return HeadShape::Round;
    }
}

}  // namespace

namespace FighterLooks {

FighterLook ForHero(const HeroRosterEntry& hero) {
    FighterLook look;
    look.key = "hero" + std::to_string(hero.id);
    look.fill = Palette::FromHex(hero.tint);
    look.farFill = Shade(look.fill, 0.84f);
    look.rim = Palette::FromHex(Palette::kInk);
    look.accent = Palette::FromHex(hero.accent);
    look.mark = MarkOf(hero);
    look.headgear = hero.headgear;
    look.head = HeroHead(hero.headgear);
    look.facing = 1;
    look.angry = false;
    return look;
}

tw::Color MarkOf(const HeroRosterEntry& hero) {
    const tw::Color accent = Palette::FromHex(hero.accent);
    // An accent of 0xFFE14D is bright and has a gap of about 0.7, so it is used; a white one has
    // no gap and gives way to the tint, which is not tested itself.
    return IsDark(accent) || IsGreyish(accent) ? Palette::FromHex(hero.tint) : accent;
}

FighterLook ForEnemy(const EnemyRosterEntry& enemy) {
    FighterLook look;
    look.key = "enemy" + std::to_string(enemy.id);
    look.fill = Palette::FromHex(enemy.tint);
    look.farFill = Shade(look.fill, 0.84f);
    // A dark fighter gets a light rim so it does not melt into the arena.
    look.rim = IsDark(look.fill) ? Palette::FromHex(0xE8E4FF) : Palette::FromHex(Palette::kInk);
    // Rows are picked by id, so their order matters. Ids past the table wrap round: id 9 wears row
    // 1.
    const EnemyDress& dress = kEnemyDress[static_cast<size_t>(enemy.id) % kEnemyDress.size()];
    look.accent = Palette::FromHex(dress.accent);
    look.headgear = dress.headgear;
    look.head = dress.head;
    look.facing = -1;
    look.angry = true;
    look.scale = enemy.scale;
    return look;
}

}  // namespace FighterLooks
