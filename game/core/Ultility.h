#pragma once
#include "engine/core/Math.h"

// Small helpers shared by the menus.
class Ultility {
public:
    Ultility() = delete;

    // The size an icon of `scaledNativeSize` (its native size × 100) gets inside `thresholdSize`:
    // the width is fitted first, then the height, each only when it is strictly larger, keeping
    // the aspect ratio. An icon that fits already keeps its size.
    static tw::Vec2 FitIconSize(tw::Vec2 scaledNativeSize, tw::Vec2 thresholdSize);

    // Puts `rawSprite` into `icon` at its native size, then fits the image into `thresholdSize`.
    // Written against the UI module's Image: SetSprite, SetNativeSize, and its RectTransform's
    // sizeDelta / SetSizeDelta; instantiated only where a caller uses it.
    template <class TImage, class TSprite>
    static void FixedIconSize(TImage& icon, const TSprite& rawSprite, tw::Vec2 thresholdSize) {
        icon.SetSprite(rawSprite);
        icon.SetNativeSize();
        auto& rect = icon.rectTransform();
        rect.SetSizeDelta(FitIconSize(rect.sizeDelta() * 100.f, thresholdSize));
    }
};
