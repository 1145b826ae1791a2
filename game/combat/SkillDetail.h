#pragma once
#include "engine/core/Object.h"

namespace tw {
class ParticleSystem;
}  // namespace tw

// One skill's state on the player's SkillManager, and the effect it shows while it runs.
struct SkillDetail {
    // From the skill's start to the end of its blocking time.
    bool isUsing = false;
    // A label for the designer; nothing depends on it.
    int idSkill = 0;
    // Played while the skill runs; may be unset.
    tw::Ref<tw::ParticleSystem> effect;

    void PlayEffect() const;
    void StopEffect() const;
};
