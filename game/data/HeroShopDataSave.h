#pragma once
#include <cstdint>

// One row of the "hero" table: how a hero is bought and what it fights with.
struct HeroShopDataSave {
    int32_t id = 0;            // also the hero's position in HeroesHolder's hero list
    int32_t level_unlock = 0;  // player level from which the hero can be bought
    int32_t buy_gold = 0;
    int32_t buy_gem = 0;
    int32_t buy_video = 0;   // rewarded videos that unlock the hero; 0 = not sold for videos
    int32_t id_weapon = -1;  // -1 = bare-handed
};
