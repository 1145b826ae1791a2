/*
 * Starts one endless relative turn; linear easing keeps its speed even across each restart.
 */
#include "game/combat/AutoRotate.h"

#include "engine/core/Ease.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

void AutoRotate::Start() {
    tw::Tweens::RotateBy(transform(), add, time)
        .SetEase(tw::Ease::Linear)
        .SetLoops(-1, tw::LoopType::Restart);
}
