#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The weapons the game draws. A weapon's id is its position here, in the "weapons" table and in
// HeroesHolder's weapon list; a twin weapon is held in both hands (the table's "num" 2).
enum class WeaponShape { Knife, Bat, Sword, Axe, Spear, Hammer, GreatSword };

struct WeaponRosterEntry {
    int32_t id;
    std::string_view name;
    WeaponShape shape;
    bool twin;
};

inline constexpr std::array<WeaponRosterEntry, 10> kWeaponRoster{{
    {0, "Knife", WeaponShape::Knife, false},
    {1, "Bat", WeaponShape::Bat, false},
    {2, "Twin daggers", WeaponShape::Knife, true},
    {3, "Sword", WeaponShape::Sword, false},
    {4, "Axe", WeaponShape::Axe, false},
    {5, "Twin swords", WeaponShape::Sword, true},
    {6, "Spear", WeaponShape::Spear, false},
    {7, "Hammer", WeaponShape::Hammer, false},
    {8, "Twin axes", WeaponShape::Axe, true},
    {9, "Great sword", WeaponShape::GreatSword, false},
}};

inline constexpr int32_t kWeaponRosterSize = static_cast<int32_t>(kWeaponRoster.size());
