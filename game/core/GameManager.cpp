/*
 * Registers the first GameManager to wake; one marked for destruction counts as none, so a new
 * copy can register while the old one is still going away.
 */
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "game/core/BeingDestroyed.h"

GameManager* GameManager::Instance() {
    GameManager* g = instance_.Get();
    return g && !IsBeingDestroyed(*g) ? g : nullptr;
}

void GameManager::Awake() {
    GameManager* registered = Instance();
    if (registered && registered != this) {
        tw::Destroy(*this);
        return;
    }
    instance_ = tw::Ref<GameManager>(this);
}
