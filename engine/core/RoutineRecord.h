#pragma once
#include <vector>

#include "engine/core/Routine.h"

namespace tw {

class Component;

// One started routine: its coroutine and the nested ones it awaits (innermost last).
struct RoutineRecord {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::vector<Routine::Handle> stack;
    bool stopped = false;
    bool running = false;
};

}  // namespace tw
