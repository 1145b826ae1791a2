#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// True once the component, its object or one of the object's parents is marked for destruction:
// it still works until the end of the frame but must not be handed out as a service any more.
inline bool IsBeingDestroyed(const tw::Component& c) {
    if (c.IsDestroyPending()) return true;
    for (const tw::GameObject* g = &c.gameObject(); g; g = g->parent())
        if (g->IsDestroyPending()) return true;
    return false;
}
