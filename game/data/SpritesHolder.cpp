/*
 * Gathers the shared reward icons and the portraits into one value by asking GameIcons for each.
 */
#include "game/data/SpritesHolder.h"

#include "game/art/GameIcons.h"

SpritesHolder SpritesHolder::Create() {
    SpritesHolder s;
    s.Gold = GameIcons::GoldCoin();
    s.Gem = GameIcons::Gem();
    s.Video = GameIcons::Video();
    s.Energy = GameIcons::Energy();
    s.Booster1 = GameIcons::BoosterHealth();
    s.Booster2 = GameIcons::BoosterPower();
    s.Booster3 = GameIcons::BoosterWeapon();
    s.Day7Reaward = GameIcons::Day7Prize();
    s.XIcon = GameIcons::XIcon();
    // Appending in roster order is what makes HeroIcons[id] work: the entry with id 9 becomes
    // element 9.
    for (const HeroRosterEntry& hero : kHeroRoster)
        s.HeroIcons.push_back(GameIcons::HeroPortrait(hero));
    for (const EnemyRosterEntry& enemy : kEnemyRoster)
        s.EnemyIcons.push_back(GameIcons::EnemyPortrait(enemy));
    return s;
}
