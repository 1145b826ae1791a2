/*
 * Repairs a loaded record whose hero or game level cannot be played, then lets a match take its
 * enemies from it. The hero and the level are mended separately, each logging a warning when it
 * changes something. The changes are made in memory and not saved here.
 */
#include "game/data/PlayableRecord.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DataGameManager.h"

namespace {

bool HasArt(const DataGameManager& data, int heroId) {
    return data.heroesHolder && heroId >= 0 &&
           heroId < static_cast<int>(data.heroesHolder->ListHeroes.size());
}

bool MakeHeroPlayable(DataGameManager& data) {
    UserDataSave& user = data.UserData();
    const int saved = user.CurrentHeroID;
    const bool art = HasArt(data, saved);
    const bool owned = user.GetUnlockedHeroInfo(saved) != nullptr;
    // Both are needed: a hero with art that is not owned is replaced too, by the first owned hero
    // that has art.
    if (art && owned) return false;
    int chosen = -1;
    for (const HeroesDataSave& h : user.UnlockedHeroes) {
        if (HasArt(data, h.id)) {
            chosen = h.id;
            break;
        }
    }
    // No owned hero has art: the first hero, at its first level, as a new player starts.
    if (chosen < 0) {
        chosen = 0;
        // Adds the row only if hero 0 is not owned yet, so the list gets no duplicate.
        if (!user.GetUnlockedHeroInfo(0))
            if (auto row = data.GetHeroDataWithID(0, 1)) user.UnlockedHeroes.push_back(*row);
    }
    user.CurrentHeroID = chosen;
    tw::Log::Warning("Saved hero " + std::to_string(saved) +
                     (art ? " is not owned" : " has no fighter") + "; playing hero " +
                     std::to_string(chosen));
    return true;
}

bool MakeLevelPlayable(DataGameManager& data) {
    UserDataSave& user = data.UserData();
    const int saved = user.CurrentGameLevel;
    if (!data.GetEnemysWithLevel(saved).empty()) return false;
    int best = -1, bestDistance = INT_MAX;
    for (const EnemySpawnChapter& row : data.Tables().enemySpawns) {
        const int distance = std::abs(row.level - saved);
        if (row.level >= 1 &&
            (distance < bestDistance || (distance == bestDistance && row.level < best))) {
            best = row.level;
            bestDistance = distance;
        }
    }
    if (best < 0) return false;  // no enemies at all: nothing better to offer
    user.CurrentGameLevel = best;
    tw::Log::Warning("Saved level " + std::to_string(saved) + " has no enemies; playing level " +
                     std::to_string(best));
    return true;
}

}  // namespace

bool MakeRecordPlayable(DataGameManager& data) {
    // Both calls run before the results are joined; putting them straight into the || would skip
    // the level whenever the hero was changed.
    const bool hero = MakeHeroPlayable(data);
    const bool level = MakeLevelPlayable(data);
    return hero || level;
}

void PrepareMatchLineUp(DataGameManager& data) {
    // Comes first so the enemies are read for the repaired level. The line-up is empty only if no
    // usable level exists.
    MakeRecordPlayable(data);
    data.RuntimeData().runtimeEnemysLevel =
        data.GetEnemysWithLevel(data.UserData().CurrentGameLevel);
}
