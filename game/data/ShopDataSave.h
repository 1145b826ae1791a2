#pragma once
#include <cstdint>

// One offer of the shop ("shop" table). Offer 9 is the free gem gift; its timer (minutes) sets
// the gift's cool-down.
struct ShopDataSave {
    int32_t id = 0;
    int32_t type = 0;
    int32_t gem = 0;
    int32_t booster1 = 0;
    int32_t booster2 = 0;
    int32_t booster3 = 0;
    int32_t timer = 0;
    int32_t price_usd = 0;
    int32_t price_gold = 0;
    int32_t price_gem = 0;
    int32_t price_video = 0;  // rewarded videos; 0 = not sold for videos
};
