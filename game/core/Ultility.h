#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace tw {
class Image;
}

// Small helpers shared by the menus.
class Ultility {
public:
    Ultility() = delete;

    // The size an icon of `scaledNativeSize` (its native size × 100) gets inside `thresholdSize`:
    // the width is fitted first, then the height, each only when it is strictly larger, keeping
    // the aspect ratio. An icon that fits already keeps its size.
    static tw::Vec2 FitIconSize(tw::Vec2 scaledNativeSize, tw::Vec2 thresholdSize);

    // Puts `rawSprite` into `icon` at its native size, then fits the image into `thresholdSize`.
    static void FixedIconSize(tw::Image& icon, const tw::SpriteRef& rawSprite,
                              tw::Vec2 thresholdSize);
};
