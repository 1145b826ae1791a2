#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/combat/EffectManager.h"

namespace tw {
class ParticleSystem;
}

// On every effect template: gives its object back to the pool once its time is up, and replays
// the object's particles each time it is shown again.
class EffectObject : public tw::Behaviour {
public:
    void OnEnable() override;
    // Returns the object to the pool of `type` after `delay` seconds of scaled time.
    void SetDestroy(EffectManager::EffectType type, float delay);

private:
    tw::Routine ReturnToPool(EffectManager::EffectType type, float delay);

    std::vector<tw::ParticleSystem*> particles_;  // scratch of OnEnable, empty between calls
};
