/*
 * Turns held keys into a direction each frame and feeds it to the match's joystick, along with the
 * MyJoystick on the same object if there is one.
 */
#include "game/combat/KeyboardSteering.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/MyJoystick.h"

void KeyboardSteering::Feed(tw::FloatingJoystick& stick, tw::Vec2 direction) {
    stick.SetKeyInput(direction);
    if (MyJoystick* mine = stick.gameObject().GetComponent<MyJoystick>())
        mine->SetKeyDirection(direction);
}

tw::Vec2 KeyboardSteering::KeyDirection() {
    using tw::KeyCode;
    using tw::Input::GetKey;
    tw::Vec2 d;
    // Opposite keys cancel out, and A with Left still counts once. Diagonals are not normalised: D
    // with W gives (1, 1).
    if (GetKey(KeyCode::A) || GetKey(KeyCode::Left)) d.x -= 1;
    if (GetKey(KeyCode::D) || GetKey(KeyCode::Right)) d.x += 1;
    if (GetKey(KeyCode::W) || GetKey(KeyCode::Up)) d.y += 1;
    if (GetKey(KeyCode::S) || GetKey(KeyCode::Down)) d.y -= 1;
    return d;
}

void KeyboardSteering::Update() {
    const tw::Vec2 d = KeyDirection();
    const bool held = d.LengthSquared() > 0;
    // Only while keys are (or were just) held, so a pilot or a finger is left alone otherwise.
    if (!held && !wasHeld_) return;
    // On the first frame after release, the zero direction is still fed once, which lets the stick
    // go.
    wasHeld_ = held;
    GameplayManager* match = GameplayManager::Instance();
    if (tw::FloatingJoystick* stick = match ? match->Joystick.Get() : nullptr) Feed(*stick, d);
}
