#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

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

// Drops the handles whose component is gone or on its way out.
template <class T>
void EraseGone(std::vector<tw::Ref<T>>& refs) {
    std::erase_if(refs, [](const tw::Ref<T>& r) { return !r.Get() || IsBeingDestroyed(*r.Get()); });
}

// The components of `refs` still there and not on their way out, in order.
template <class T>
std::vector<T*> LiveOf(const std::vector<tw::Ref<T>>& refs) {
    std::vector<T*> out;
    for (const tw::Ref<T>& ref : refs)
        if (T* c = ref.Get(); c && !IsBeingDestroyed(*c)) out.push_back(c);
    return out;
}
