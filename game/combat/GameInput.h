#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class RagdollMan;

// The bridge from a stick's events to the player's ragdoll and to the steering notification
// (GameManager::isMove and OnMove). Bound to a stick's onMove and onMoveEnd.
class GameInput : public tw::Behaviour {
public:
    tw::Ref<RagdollMan> player;  // found lazily

    // Every frame while the stick is held.
    void OnMove(tw::Vec2 dir);
    void OnEndMove();

    void Start() override;

private:
    RagdollMan* FindPlayer();
};
