#pragma once
#include <cstdint>

// One row of the "exp" table: experience needed to pass a player level.
struct LevelDataSave {
    int32_t level = 0;
    int32_t exp = 0;
};
