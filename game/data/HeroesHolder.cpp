/*
 * Builds the registry from the three rosters, giving each entry its icon and the template paths
 * formed from its id. The path functions are shared with the code that registers the templates, so
 * both sides must use them to agree on a name.
 */
#include "game/data/HeroesHolder.h"

#include "game/art/GameIcons.h"
#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"
#include "game/art/WeaponRoster.h"

std::string HeroesHolder::HeroUIPath(int id) {
    return "Prefabs/Heroes/HeroUI_" + std::to_string(id);
}

std::string HeroesHolder::HeroInGamePath(int id) {
    return "Prefabs/Heroes/HeroInGame_" + std::to_string(id);
}

std::string HeroesHolder::EnemyInGamePath(int id) {
    return "Prefabs/Enemies/Enemy_" + std::to_string(id);
}

std::string HeroesHolder::WeaponPath(int id) {
    return "Prefabs/Weapons/Weapon_" + std::to_string(id);
}

// List order follows roster order. Heroes are looked up by position, so each hero's id must equal
// its place in kHeroRoster.
HeroesHolder HeroesHolder::Create() {
    HeroesHolder h;
    for (const HeroRosterEntry& hero : kHeroRoster) {
        h.ListHeroes.push_back(
            {hero.id, GameIcons::HeroPortrait(hero), HeroUIPath(hero.id), HeroInGamePath(hero.id)});
    }
    for (const EnemyRosterEntry& enemy : kEnemyRoster) {
        h.ListEnemys.push_back(
            {enemy.id, GameIcons::EnemyPortrait(enemy), EnemyInGamePath(enemy.id)});
    }
    for (const WeaponRosterEntry& weapon : kWeaponRoster) {
        h.ListWeapons.push_back({weapon.id, WeaponPath(weapon.id), GameIcons::Weapon(weapon)});
    }
    return h;
}
