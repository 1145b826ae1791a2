#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

enum class KeyCode : int {
    None = 0,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class PointerPhase { Down, Move, Up };

// One pointer event of the frame, in screen pixels (origin top-left). Mouse is id 0 (or -1 for
// a hover without buttons), fingers have their own ids.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

// One turn of the mouse wheel (or a two-finger swipe on a touchpad) in the frame, at the pointer's
// screen position: `delta` in notches, y > 0 away from the user (towards the top of a list),
// x > 0 to the right.
struct ScrollEvent {
    Vec2 position;
    Vec2 delta;
};

// One key event of the frame: pressed (down) or released.
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};

// Input of the current frame: filled in the platform phase by the window backend or a test driver.
namespace Input {
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
const std::vector<PointerEvent>& PointerEvents();
// The key events that made this frame's key state, in the order they were posted.
const std::vector<KeyEvent>& KeyEvents();
const std::vector<ScrollEvent>& ScrollEvents();
Vec2 mousePosition();

// Feeding side (backends, test drivers). Posted before a frame or by a system in its BeginFrame,
// they belong to that frame.
void PostKey(KeyCode key, bool down);
void PostPointer(PointerEvent e);
void PostScroll(ScrollEvent e);
}  // namespace Input

}  // namespace tw
