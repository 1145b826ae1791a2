#pragma once
#include "engine/core/Component.h"

// Spins its object about z: `add` degrees every `time` seconds, for ever (saws, swinging arms).
class AutoRotate : public tw::Behaviour {
public:
    float add = 180;
    float time = 0.5f;

    void Start() override;
};
