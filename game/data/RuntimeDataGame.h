#pragma once
#include <cstdint>
#include <vector>

#include "game/data/EnemySpawnChapter.h"

// What one app run remembers between scenes and never stores. Each field keeps its last value
// until its owner changes it; the next app start begins from these initial values.
struct RuntimeDataGame {
    // The next match is a try-out with hero tryHeroID against enemy tryEnemyID.
    bool IsTryGame = false;
    // True until the first CheckStartGame of the run.
    bool startGame = true;
    int32_t tryHeroID = 0;
    int32_t tryEnemyID = 0;  // position in HeroesHolder's enemy list
    // The enemy rows of the level about to be played; refilled by the loading bar.
    std::vector<EnemySpawnChapter> runtimeEnemysLevel;
    // The game level the gate map last showed; -1 = not shown yet in this run.
    int32_t currentGameLevel = -1;

    // True exactly once per run.
    bool CheckStartGame();
    // tryEnemyID <- uniform in [0, enemyCount); the count of HeroesHolder's enemy list.
    void RandomEnemy(int enemyCount);
    // Brings currentGameLevel up to the saved game level: 1 when the player advanced, -1 when the
    // player went back, 0 when unchanged or on the first call of the run.
    int CheckGameLevel(int savedGameLevel);
};
