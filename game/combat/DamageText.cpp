/*
 * Fills a hit label and its damage number, then bounces the label up to full size; Setup restarts
 * everything, so a pooled label can be reused.
 */
#include "game/combat/DamageText.h"

#include <string>

#include "engine/core/Ease.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

void DamageText::Setup(const std::string& str, bool isPlayer) {
    if (tw::TextMesh* text = damageText.Get()) {
        text->SetText(str);
        text->SetColor(isPlayer ? playerColor : enemyColor);
    }
    // Clears the number left from the last use, which is why SetDamage has to follow Setup.
    SetDamage(0);
    transform().SetLocalScale({kStartScale, kStartScale});
    popElapsed_ = 0;
}

void DamageText::SetDamage(int damage) {
    tw::TextMesh* number = damageNumber.Get();
    if (!number) return;
    number->SetText(damage > 0 ? "-" + std::to_string(damage) : std::string());
    number->SetColor(tw::Color::RGBA(255, 96, 64));
}

void DamageText::Update() {
    if (popElapsed_ < 0) return;
    popElapsed_ += tw::Time::deltaTime();
    // Sets the exact end scale, however long the last frame was.
    if (popElapsed_ >= kPopSeconds) {
        transform().SetLocalScale({kEndScale, kEndScale});
        popElapsed_ = -1;
        return;
    }
    const float eased = tw::Evaluate(tw::Ease::OutBounce, popElapsed_ / kPopSeconds);
    // An eased value of 0.8 gives 0.005 + 0.025 * 0.8 = 0.025.
    const float s = kStartScale + (kEndScale - kStartScale) * eased;
    transform().SetLocalScale({s, s});
}
