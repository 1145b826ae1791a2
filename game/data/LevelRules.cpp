/*
 * Changes the player level through experience and works out the game level after a loss.
 */
#include "game/data/LevelRules.h"

#include <algorithm>

namespace LevelRules {

int ClampGameLevel(int level) {
    return std::clamp(level, kLowestGameLevel, kHighestGameLevel);
}

void AddExperience(UserDataSave& user, const LevelDataSave* startRow, int exp) {
    user.Exp += exp;
    if (startRow && startRow->exp > 0 && user.Exp >= startRow->exp) {
        // Divides before the remainder is taken: with 250 held and a threshold of 100, the level
        // rises by 2 and 50 stays.
        user.SetLEVEL(user.Level + user.Exp / startRow->exp);
        user.Exp %= startRow->exp;
    }
}

std::optional<int> LevelAfterLoss(int lost, const std::vector<EnemySpawnChapter>& enemies) {
    if (enemies.empty() || enemies[0].point == 1) return std::nullopt;
    return ClampGameLevel(lost - 1);
}

}  // namespace LevelRules
