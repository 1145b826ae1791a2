#include "game/combat/EffectObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ObjectPool.h"

void EffectObject::OnEnable() {
    for (tw::ParticleSystem* particles :
         gameObject().GetComponentsInChildren<tw::ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
}

void EffectObject::SetDestroy(EffectManager::EffectType type, float delay) {
    StartRoutine(ReturnToPool(type, delay));
}

tw::Routine EffectObject::ReturnToPool(EffectManager::EffectType type, float delay) {
    co_await tw::WaitForSeconds{delay};
    ObjectPool::Set(EffectManager::PoolKey(type), gameObject());
    gameObject().SetActive(false);
}
