#include "game/combat/DamageText.h"

#include "engine/core/Ease.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/render/TextMesh.h"

void DamageText::Setup(const std::string& str, bool isPlayer) {
    if (tw::TextMesh* text = damageText.Get()) {
        text->SetText(str);
        text->SetColor(isPlayer ? playerColor : enemyColor);
    }
    transform().SetLocalScale({kStartScale, kStartScale});
    tw::Tweens::Scale(transform(), kEndScale, kPopSeconds).SetEase(tw::Ease::OutBounce);
}
