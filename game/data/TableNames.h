#pragma once
#include <array>
#include <string_view>

// The nine balance tables by the name the data server serves them under; the shipped copies are
// these names with ".json". Listed in the order of the start-up load.
inline constexpr std::array<std::string_view, 9> kTableNames{
    "hero", "hero_detail", "spin", "daily_rewad", "shop", "weapons", "chapter1", "chapter2", "exp",
};

// The chapters of the game levels, in chapter order.
inline constexpr std::array<std::string_view, 2> kEnemyChapterNames{"chapter1", "chapter2"};
