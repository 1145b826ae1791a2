#pragma once
#include <cstdint>

// One day (1 to 7) of the daily reward ("daily_rewad" table).
struct DailyRewardSave {
    int32_t day = 0;
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t energy = 0;
    int32_t booster1 = 0;
    int32_t booster2 = 0;
    int32_t booster3 = 0;
    int32_t id_hero = -1;  // -1 = no hero
};
