#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {
class TextMesh;
}

// The label of a hit (HEAD PUNCH, LEG GORE...) popping up over the fight. The pop is its own
// (not a tween): a label shows on every hit, and a tween's closures would cost allocations each
// time.
class DamageText : public tw::Behaviour {
public:
    static constexpr float kStartScale = 0.005f;
    static constexpr float kEndScale = 0.03f;
    static constexpr float kPopSeconds = 0.25f;

    // --- settings ---
    tw::Ref<tw::TextMesh> damageText;
    tw::Ref<tw::TextMesh> damageNumber;  // "-15" under the label; empty when no damage is given
    tw::Color playerColor = tw::Color::RGBA(255, 70, 70);
    tw::Color enemyColor = tw::Color::RGBA(255, 214, 64);

    void Setup(const std::string& str, bool isPlayer);
    // The damage shown with the label, after Setup (0: none).
    void SetDamage(int damage);
    // Grows the label from kStartScale to kEndScale over kPopSeconds of scaled time.
    void Update() override;

private:
    float popElapsed_ = -1;  // seconds into the pop; negative when none runs
};
