/*
 * Writes fixed starting values to the shared match flags and scene name, and empties the object
 * pools.
 */
#include "game/ui/menus/RunStatics.h"

#include "game/combat/GameplayManager.h"
#include "game/core/ObjectPool.h"
#include "game/progression/LoadingBar.h"

void ResetRunStatics() {
    GameplayManager::EndGame = false;
    GameplayManager::PreparedEnds = false;
    LoadingBar::toSceneName = "MainMenu";
    ObjectPool::Clear();
}
