#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The enemy fighters the game draws. An enemy's id is its position here and in HeroesHolder's
// enemy list, so the chapter tables may only name ids below kEnemyRosterSize. The art is made
// in code from this list: tint and build tell the fighters apart on screen.
struct EnemyRosterEntry {
    int32_t id;
    std::string_view name;
    uint32_t tint;  // 0xRRGGBB of the stick figure's limbs
    float scale;    // body size relative to the player's hero
};

inline constexpr std::array<EnemyRosterEntry, 8> kEnemyRoster{{
    {0, "Rookie", 0x9E9E9E, 0.95f},     // first levels: slow and bare-handed
    {1, "Brawler", 0xC0703A, 1.0f},     // street fighter of chapter 1
    {2, "Thug", 0x5D6D7E, 1.05f},       // carries knives and bats
    {3, "Ninja", 0x2E2E38, 0.9f},       // quick, twin blades
    {4, "Knight", 0xB8C4CF, 1.1f},      // swords, chapter 2
    {5, "Brute", 0x6B8E23, 1.25f},      // crown guard of chapter 1
    {6, "Berserker", 0xA93226, 1.15f},  // axes and hammers, late chapter 2
    {7, "Champion", 0xD4AC0D, 1.3f},    // crown boss of chapter 2
}};

inline constexpr int32_t kEnemyRosterSize = static_cast<int32_t>(kEnemyRoster.size());
