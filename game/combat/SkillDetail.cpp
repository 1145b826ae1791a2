/*
 * Forwards play and stop to the effect, doing nothing when none is set.
 */
#include "game/combat/SkillDetail.h"

#include "engine/render/ParticleSystem.h"

void SkillDetail::PlayEffect() const {
    if (tw::ParticleSystem* p = effect.Get()) p->Play();
}

void SkillDetail::StopEffect() const {
    if (tw::ParticleSystem* p = effect.Get()) p->Stop();
}
