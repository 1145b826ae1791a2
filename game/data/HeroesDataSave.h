#pragma once
#include <cstdint>

// One row of the "hero_detail" table: a hero's stats at one level. The player's record keeps its
// owned heroes in the same shape, as copies.
struct HeroesDataSave {
    int32_t id = 0;
    int32_t level = 0;  // 1 to 5
    int32_t attack = 0;
    int32_t health = 0;
};
