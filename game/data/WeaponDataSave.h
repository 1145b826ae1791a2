#pragma once
#include <cstdint>

// One row of the "weapons" table.
struct WeaponDataSave {
    int32_t id = 0;    // also the weapon's position in HeroesHolder's weapon list
    int32_t name = 0;  // a number, not a text
    int32_t attack = 0;
    int32_t num = 0;  // 1 = right hand only, more = both hands
};
