/*
 * Passes stick events on to the player's ragdoll, looked up through the current match and then
 * cached; without a player object, events are dropped.
 */
#include "game/combat/GameInput.h"

#include "engine/core/GameObject.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/RagdollMan.h"
#include "game/core/GameManager.h"

namespace {

tw::GameObject* PlayerObject() {
    GameplayManager* match = GameplayManager::Instance();
    return match ? match->Player.Get() : nullptr;
}

}  // namespace

RagdollMan* GameInput::FindPlayer() {
    if (RagdollMan* known = player.Get()) return known;
    tw::GameObject* p = PlayerObject();
    RagdollMan* found = p ? p->GetComponent<RagdollMan>() : nullptr;
    if (found) player = tw::Ref<RagdollMan>(found);
    return found;
}

void GameInput::Start() {
    if (PlayerObject()) FindPlayer();
}

void GameInput::OnMove(tw::Vec2 dir) {
    if (!PlayerObject()) return;
    RagdollMan* ragdoll = FindPlayer();
    // The flag changes before the event goes out, so a listener that reads isMove sees the new
    // state.
    if (GameManager* g = GameManager::Instance()) g->isMove = true;
    GameManager::EventMove();
    if (ragdoll) ragdoll->OnMove(dir);
}

void GameInput::OnEndMove() {
    if (!PlayerObject()) return;
    RagdollMan* ragdoll = FindPlayer();
    if (GameManager* g = GameManager::Instance()) g->isMove = false;
    GameManager::EventMove();
    // A zero direction releases the ragdoll, which would otherwise be left with the last one it
    // was given.
    if (ragdoll) ragdoll->OnMove({});
}
