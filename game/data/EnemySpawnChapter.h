#pragma once
#include <cstdint>

// One enemy of a game level ("chapter1", "chapter2" tables). time_show and point only count on
// the first row of a level.
struct EnemySpawnChapter {
    int32_t level = 0;
    int32_t id_enemy = 0;
    int32_t attack = 0;
    int32_t hp = 0;
    int32_t id_weapon = -1;  // -1 = bare-handed
    int32_t time_show = 0;   // 1 = the level's enemies come two at a time
    int32_t point = 0;       // 1 = crown level: a loss does not lower the level
};
