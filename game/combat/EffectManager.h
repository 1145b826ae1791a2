#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {
class GameObject;
}

// Shows the pooled effects of hits: blood, smoke, explosions and the floating damage text. Each
// kind comes from its template, lives a fixed time of scaled time and goes back to the pool
// under the kind's name.
class EffectManager : public tw::Behaviour {
public:
    enum class EffectType { bloodEffect = 0, smokeEffect = 1, explosionEffect = 2, damageText = 3 };

    static constexpr float kEffectLifetime = 3.f;
    static constexpr float kDamageTextLifetime = 0.3f;

    // The manager of the current match, or none.
    static EffectManager* Instance() { return instance_.Get(); }

    // --- settings: template paths, one per kind ---
    std::string damageText, bloodEffect, smokeEffect, explosionEffect;
    // Effects of each kind (by EffectType) made and parked when the match starts, so hits in the
    // fight take them from the pool rather than building new ones. None: the pools fill as hits
    // come.
    std::array<int, 4> poolSizeAtStart{};

    void Awake() override;
    void Start() override;

    void MakeEffect(EffectType type, tw::Vec2 position, const std::string& str, bool isPlayer);
    // An effect object of `type`, from the pool or new, switched on and scheduled for return.
    // The call-out of a hit on an enemy with the damage it did beside it.
    void MakeDamageText(tw::Vec2 position, const std::string& str, int damage);
    tw::GameObject* GetEffectPooling(EffectType type, const std::string& str, bool isPlayer);

    // The pool key of a kind: its name.
    static std::string_view PoolKey(EffectType type);

private:
    const std::string& TemplatePath(EffectType type) const;

    static inline tw::Ref<EffectManager> instance_;
};
