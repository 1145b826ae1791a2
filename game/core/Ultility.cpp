/*
 * Shrinks icons to fit a box; FixedIconSize sets the sprite and its native size first, because the
 * fit starts from that size.
 */
#include "game/core/Ultility.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

tw::Vec2 Ultility::FitIconSize(tw::Vec2 size, tw::Vec2 thresholdSize) {
    // 200x100 in a 100x40 box becomes 100x50 by width, then 80x40 by height.
    if (size.x > thresholdSize.x) size = {thresholdSize.x, thresholdSize.x * size.y / size.x};
    if (size.y > thresholdSize.y) size = {thresholdSize.y * size.x / size.y, thresholdSize.y};
    return size;
}

void Ultility::FixedIconSize(tw::Image& icon, const tw::SpriteRef& rawSprite,
                             tw::Vec2 thresholdSize) {
    icon.SetSprite(rawSprite);
    icon.SetNativeSize();
    if (tw::RectTransform* rect = icon.rectTransform())
        rect->SetSizeDelta(FitIconSize(rect->sizeDelta() * 100.f, thresholdSize));
}
