#pragma once
#include "engine/core/Component.h"
#include "game/core/MulticastDelegate.h"

// Drives the while-held step of every enabled hold button once per frame, after all updates.
class MyInputManager : public tw::Behaviour {
public:
    // The OnUpdate handlers of the enabled hold buttons.
    static inline MulticastDelegate<void()> btnCall;

    void LateUpdate() override { btnCall.Invoke(); }
};
