#pragma once
#include <cstdint>

// One slot of a prize wheel ("spin" table).
struct SpinDataSave {
    int32_t slot = 0;
    int32_t type = 0;  // 1 = lucky wheel, 2 = special wheel
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t hero = -1;     // hero won with the gold; -1 = none
    int32_t percent = 0;   // weight of the slot out of 100
    int32_t level_up = 0;  // experience the slot adds
};
