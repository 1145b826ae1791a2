/*
 * Gathers posted input and turns it into one frame's state. The Post functions only append to
 * pending lists, so a post shows in the readers after the next Settle, which folds key events into
 * the held, down and up tables and swaps each pending list in.
 */
#include "engine/core/InputState.h"

#include "engine/core/EngineParts.h"

namespace tw {

void InputState::Settle() {
    down.fill(false);
    up.fill(false);
    for (auto [key, isDown] : pendingKeys) {
        auto k = static_cast<size_t>(key);
        // Each event is compared with the state left by the one before: press and release in one
        // frame set both down and up and leave held false, while a repeated press adds no edge.
        if (isDown && !held[k]) down[k] = true;
        if (!isDown && held[k]) up[k] = true;
        held[k] = isDown;
    }
    keys.swap(pendingKeys);
    pendingKeys.clear();
    pointers.swap(pendingPointers);
    pendingPointers.clear();
    scrolls.swap(pendingScrolls);
    pendingScrolls.clear();
    for (auto& p : pointers)
        mouse = p.position;
}

namespace Input {
bool GetKey(KeyCode key) {
    return EngineParts::input().held[static_cast<size_t>(key)];
}
bool GetKeyDown(KeyCode key) {
    return EngineParts::input().down[static_cast<size_t>(key)];
}
bool GetKeyUp(KeyCode key) {
    return EngineParts::input().up[static_cast<size_t>(key)];
}
const std::vector<PointerEvent>& PointerEvents() {
    return EngineParts::input().pointers;
}
const std::vector<KeyEvent>& KeyEvents() {
    return EngineParts::input().keys;
}
const std::vector<ScrollEvent>& ScrollEvents() {
    return EngineParts::input().scrolls;
}
Vec2 mousePosition() {
    return EngineParts::input().mouse;
}
void PostKey(KeyCode key, bool down) {
    EngineParts::input().pendingKeys.push_back({key, down});
}
void PostPointer(PointerEvent e) {
    EngineParts::input().pendingPointers.push_back(e);
}
void PostScroll(ScrollEvent e) {
    EngineParts::input().pendingScrolls.push_back(e);
}
}  // namespace Input

}  // namespace tw
