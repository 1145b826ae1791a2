/*
 * Kills any pop still running before restarting from half size, so two tweens don't fight over the
 * scale.
 */
#include "game/ui/menus/ScaleOnEnable.h"

#include "engine/core/GameObject.h"

namespace UI {

void ScaleOnEnable::OnEnable() {
    pop_.Kill();
    transform().SetLocalScale({kFromScale, kFromScale});
    pop_ = tw::Tweens::Scale(transform(), tw::Vec2{1, 1}, kSeconds).SetEase(tw::Ease::OutBounce);
}

}  // namespace UI
