#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Shows or hides an object of a screen's layout that may be missing or already gone.
inline void Show(const tw::Ref<tw::GameObject>& g, bool on) {
    if (tw::GameObject* o = g.Get()) o->SetActive(on);
}
