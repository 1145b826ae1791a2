/*
 * Fills one wheel slot with its icon and amount, and keeps both values even when the widgets are
 * absent.
 */
#include "game/rewards/SpinItem.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/rewards/ItemNewSpin.h"

namespace UI {

void SpinItem::Setup(const tw::SpriteRef& sprite, int amount) {
    if (amountText) amountText->SetText("X" + std::to_string(amount));
    if (tw::Image* i = icon.Get()) {
        i->SetSprite(sprite);
        // A null sprite has no size to fit, so the rect keeps its own.
        if (sprite)
            if (tw::RectTransform* rt = i->rectTransform())
                rt->SetSizeDelta(ItemNewSpin::IconSize(*sprite, thresholdSize));
    }
    iconSprite_ = sprite;
    rewardAmount_ = amount;
}

}  // namespace UI
