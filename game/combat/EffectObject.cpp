#include "game/combat/EffectObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ObjectPool.h"

void EffectObject::OnEnable() {
    // Into a kept list (emptied after): pooled effects are shown again many times a match.
    gameObject().GetComponentsInChildren(particles_);
    for (tw::ParticleSystem* particles : particles_) {
        particles->Clear();
        particles->Play();
    }
    particles_.clear();
}

void EffectObject::SetDestroy(EffectManager::EffectType type, float delay) {
    StartRoutine(ReturnToPool(type, delay));
}

tw::Routine EffectObject::ReturnToPool(EffectManager::EffectType type, float delay) {
    co_await tw::WaitForSeconds{delay};
    ObjectPool::Set(EffectManager::PoolKey(type), gameObject());
    gameObject().SetActive(false);
}
