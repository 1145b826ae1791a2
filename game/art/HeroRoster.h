#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// What the player's heroes look like. A hero's id is its position here, in the "hero" table and
// in HeroesHolder's hero list. Colour and headgear tell the stick figures apart at icon size.
enum class Headgear { None, Headband, Gloves, Cap, Mask, Bandana, Horns, Topknot, Spikes, Crown };

struct HeroRosterEntry {
    int32_t id;
    std::string_view name;
    uint32_t tint;    // 0xRRGGBB of the limbs
    uint32_t accent;  // 0xRRGGBB of the headgear
    Headgear headgear;
};

inline constexpr std::array<HeroRosterEntry, 10> kHeroRoster{{
    {0, "Stickman", 0xF4F1FF, 0x3FE0FF, Headgear::None},
    {1, "Scrapper", 0xFF9A3C, 0xFF3B5C, Headgear::Headband},
    {2, "Boxer", 0xFF5A6E, 0xFFE14D, Headgear::Gloves},
    {3, "Slugger", 0xFFD84A, 0x3A7BFF, Headgear::Cap},
    {4, "Shadow", 0xA77BFF, 0x1B1230, Headgear::Mask},
    {5, "Duelist", 0x35D0FF, 0xFF4FB8, Headgear::Bandana},
    {6, "Titan", 0x4CE68A, 0xE8E8F0, Headgear::Horns},
    {7, "Blademaster", 0xFF6FD0, 0x2A1B5C, Headgear::Topknot},
    {8, "Smasher", 0xC6F03C, 0xFF7A1F, Headgear::Spikes},
    {9, "Warlord", 0xFFC531, 0xFF3B5C, Headgear::Crown},
}};

inline constexpr int32_t kHeroRosterSize = static_cast<int32_t>(kHeroRoster.size());
