#pragma once
#include <optional>
#include <vector>

#include "game/data/EnemySpawnChapter.h"
#include "game/data/LevelDataSave.h"
#include "game/data/UserDataSave.h"

// The rules of the player's two levels, applied inside the ledger's commits: the game level (the
// gate played next, 1 to 30) and the player level raised by experience.
namespace LevelRules {

inline constexpr int kLowestGameLevel = 1;
inline constexpr int kHighestGameLevel = 30;

int ClampGameLevel(int level);
// Adds `exp` to the record's experience; every whole threshold of `startRow` (the level row of
// the player level before anything is added) raises the player level by one, the rest stays.
void AddExperience(UserDataSave& user, const LevelDataSave* startRow, int exp);
// The game level after losing `lost` (one lower, within the levels); none where a loss keeps the
// level: at a crown level (its first enemy has point 1) and at a level without enemies.
std::optional<int> LevelAfterLoss(int lost, const std::vector<EnemySpawnChapter>& enemies);

}  // namespace LevelRules
