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

// The first active T in the loaded scenes that is not on its way out; null when there is none.
template <class T>
T* FindLiveComponent() {
    T* found = nullptr;
    tw::ForEachLoadedRoot([&](tw::GameObject& root) {
        for (T* candidate : root.GetComponentsInChildren<T>(false)) {
            if (IsBeingDestroyed(*candidate)) continue;
            found = candidate;
            return false;
        }
        return true;
    });
    return found;
}
