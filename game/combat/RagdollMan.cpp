/*
 * Moves the fighter's root body by the joystick in each physics step. Steering stops while the
 * fighter reports a collision or once the match is about to end.
 */
#include "game/combat/RagdollMan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/GameplayManager.h"

void RagdollMan::Start() {
    rootBody = tw::Ref<tw::Rigidbody2D>(GetComponent<tw::Rigidbody2D>());
    characterManager = tw::Ref<CharacterManager>(GetComponent<CharacterManager>());
}

void RagdollMan::FixedUpdate() {
    tw::Rigidbody2D* body = rootBody.Get();
    if (!body) return;
    const CharacterManager* fighter = characterManager.Get();
    const GameplayManager* match = GameplayManager::Instance();
    const tw::FloatingJoystick* stick = match ? match->Joystick.Get() : nullptr;
    const bool inWindow = fighter && fighter->HasCollision();
    // EndGame is looked at only when steering is blocked or there is no stick; the velocity is
    // then zeroed so that the body does not drift on.
    if (!inWindow && stick && !GameplayManager::PreparedEnds) {
        // Normalized, so a half tilt moves as fast as a full one.
        const tw::Vec2 v = tw::Vec2{stick->Horizontal(), stick->Vertical()}.Normalized();
        body->MovePosition(body->position() + v * force * tw::Time::deltaTime());
    } else if (GameplayManager::EndGame) {
        body->SetVelocity({});
    }
}

// Steering is read from the joystick every physics step; the touch input's call changes nothing.
void RagdollMan::OnMove(tw::Vec2) {}

void RagdollMan::SetGravityScale(int, int) {}
