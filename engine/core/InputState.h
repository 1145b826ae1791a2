#pragma once
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace tw {

// What Input:: reads: the keys and pointers of the current frame, and what backends and test
// drivers posted for the next one.
struct InputState {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{};
    std::vector<KeyEvent> pendingKeys, keys;
    std::vector<PointerEvent> pendingPointers, pointers;
    std::vector<ScrollEvent> pendingScrolls, scrolls;
    Vec2 mouse;

    // Phase 1, after the backends posted: the posted keys, pointers and scrolls become this
    // frame's.
    void Settle();
};

}  // namespace tw
