/*
 * Answers questions about the current run, and updates the run's state while answering.
 */
#include "game/data/RuntimeDataGame.h"

#include "engine/core/Random.h"

bool RuntimeDataGame::CheckStartGame() {
    if (!startGame) return false;
    startGame = false;
    return true;
}

void RuntimeDataGame::RandomEnemy(int enemyCount) {
    tryEnemyID = tw::Random::Shared().Range(0, enemyCount);
}

int RuntimeDataGame::CheckGameLevel(int savedGameLevel) {
    if (currentGameLevel == -1) {
        currentGameLevel = savedGameLevel;
        return 0;
    }
    // A map showing level 5 with a saved level of 4 returns -1 and stores 4, so an immediate
    // second call returns 0.
    if (savedGameLevel < currentGameLevel) {
        currentGameLevel = savedGameLevel;
        return -1;
    }
    if (currentGameLevel < savedGameLevel) {
        currentGameLevel = savedGameLevel;
        return 1;
    }
    return 0;
}
