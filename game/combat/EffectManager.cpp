/*
 * Supplies hit effects from ObjectPool and builds one from its template when the pool has none to
 * give. Start fills the pools with inactive copies; each request then switches an effect on, sets
 * up its text if it has one, and has its EffectObject park it again after its lifetime. PoolKey
 * must give the same key for parking and for taking, since EffectObject uses it too.
 */
#include "game/combat/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/combat/DamageText.h"
#include "game/combat/EffectObject.h"
#include "game/core/ObjectPool.h"

void EffectManager::Awake() {
    instance_ = tw::Ref<EffectManager>(this);
}

void EffectManager::Start() {
    for (auto type : {EffectType::bloodEffect, EffectType::smokeEffect, EffectType::explosionEffect,
                      EffectType::damageText}) {
        const int count = poolSizeAtStart[static_cast<size_t>(type)];
        if (count <= 0) continue;
        const std::string_view key = PoolKey(type);
        // What an earlier match parked died with it.
        while (ObjectPool::Count(key) > 0)
            ObjectPool::Get<tw::GameObject>(key);
        // An unknown template path skips the kind here, and GetEffectPooling later returns null
        // for it.
        const tw::Template* t = tw::Resources::Load(TemplatePath(type));
        if (!t) continue;
        for (int i = 0; i < count; ++i) {
            tw::GameObject& effect = tw::Instantiate(*t, transform().position(), 0, &transform());
            effect.SetActive(false);
            ObjectPool::Set(key, effect);
        }
    }
}

std::string_view EffectManager::PoolKey(EffectType type) {
    switch (type) {
        case EffectType::bloodEffect:
            return "bloodEffect";
        case EffectType::smokeEffect:
            return "smokeEffect";
        case EffectType::explosionEffect:
            return "explosionEffect";
        case EffectType::damageText:
            return "damageText";
    }
    return "";
}

const std::string& EffectManager::TemplatePath(EffectType type) const {
    switch (type) {
        case EffectType::bloodEffect:
            return bloodEffect;
        case EffectType::smokeEffect:
            return smokeEffect;
        case EffectType::explosionEffect:
            return explosionEffect;
        case EffectType::damageText:
            // Leaves the switch so that damageText is also the answer for a value outside the
            // enum.
            break;
    }
    return damageText;
}

void EffectManager::MakeEffect(EffectType type, tw::Vec2 position, const std::string& str,
                               bool isPlayer) {
    if (tw::GameObject* effect = GetEffectPooling(type, str, isPlayer))
        effect->transform().SetPosition(position);
}

// GetEffectPooling runs DamageText::Setup, which blanks the number, so the damage is set
// afterwards.
void EffectManager::MakeDamageText(tw::Vec2 position, const std::string& str, int damage) {
    tw::GameObject* effect = GetEffectPooling(EffectType::damageText, str, false);
    if (!effect) return;
    effect->transform().SetPosition(position);
    if (DamageText* text = effect->GetComponent<DamageText>()) text->SetDamage(damage);
}

// Returns null only when a new effect is needed and its template can't be loaded.
tw::GameObject* EffectManager::GetEffectPooling(EffectType type, const std::string& str,
                                                bool isPlayer) {
    tw::GameObject* effect = ObjectPool::Get<tw::GameObject>(PoolKey(type));
    // A pooled object may already be marked for destruction; it is passed over and a new one
    // built.
    if (!effect || effect->IsDestroyPending()) {
        const tw::Template* t = tw::Resources::Load(TemplatePath(type));
        if (!t) return nullptr;
        effect = &tw::Instantiate(*t, transform().position(), 0, &transform());
    }
    effect->SetActive(true);
    float lifetime = kEffectLifetime;
    if (type == EffectType::damageText) {
        if (DamageText* text = effect->GetComponent<DamageText>()) text->Setup(str, isPlayer);
        lifetime = kDamageTextLifetime;
    }
    // Schedules the return to the pool; an effect without an EffectObject would stay out.
    if (EffectObject* object = effect->GetComponent<EffectObject>())
        object->SetDestroy(type, lifetime);
    return effect;
}
