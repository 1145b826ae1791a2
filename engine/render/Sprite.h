#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace tw {

// Nine-slice borders in pixels (left, bottom, right, top), as UI images slice them.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of an atlas page with its size in world units (pixels / pixelsPerUnit) and pivot
// (0..1 from the bottom-left corner). Sprites are shared, immutable values.
//
// A deferred sprite has its place in the atlas from the start but paints its pixels only when
// something first asks for its page (a renderer drawing it, a test reading it): the game's many
// portraits and icons cost nothing at start-up, and each is painted exactly as it would have
// been at once. Main thread only.
class Sprite {
public:
    Sprite(std::shared_ptr<AtlasPage> page, PixelRect rect, float pixelsPerUnit = 100,
           Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

    // Packs the pixels (bytes R,G,B,A, w*h) into `atlas` and makes a sprite of them.
    static std::shared_ptr<const Sprite> FromPixels(int w, int h, const uint32_t* rgba,
                                                    float pixelsPerUnit = 100,
                                                    Vec2 pivot = {0.5f, 0.5f},
                                                    SpriteBorder border = {},
                                                    SpriteAtlas& atlas = SpriteAtlas::Shared());
    // Reserves a w x h place in `atlas` now; `paint` returns its w*h pixels (bytes R,G,B,A) and
    // runs once, the first time the sprite's page is asked for.
    using Painter = std::function<std::vector<uint32_t>()>;
    static std::shared_ptr<const Sprite> Deferred(int w, int h, Painter paint,
                                                  float pixelsPerUnit = 100,
                                                  Vec2 pivot = {0.5f, 0.5f},
                                                  SpriteBorder border = {},
                                                  SpriteAtlas& atlas = SpriteAtlas::Shared());

    // The same for a painter that writes the w x h pixels where they go: row y at its first
    // argument plus y times its second (in pixels).
    using PainterInPlace = std::function<void(uint32_t* pixels, size_t stride)>;
    static std::shared_ptr<const Sprite> DeferredInPlace(
        int w, int h, PainterInPlace paint, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
        SpriteBorder border = {}, SpriteAtlas& atlas = SpriteAtlas::Shared());

    // The page with this sprite's pixels in it (painted first when deferred).
    const AtlasPage* page() const {
        if (paint_) PaintNow();
        return page_.get();
    }
    // False only for a deferred sprite whose page nobody has asked for yet.
    bool painted() const { return !paint_; }
    const PixelRect& rect() const { return rect_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }
    const SpriteBorder& border() const { return border_; }
    // Size in pixels and in world units.
    Vec2 pixelSize() const { return {static_cast<float>(rect_.w), static_cast<float>(rect_.h)}; }
    Vec2 worldSize() const { return pixelSize() / pixelsPerUnit_; }
    // Texture coordinates: u0,v0 top-left, u1,v1 bottom-right.
    float u0() const { return u0_; }
    float v0() const { return v0_; }
    float u1() const { return u1_; }
    float v1() const { return v1_; }

private:
    void PaintNow() const;
    std::shared_ptr<AtlasPage> page_;
    mutable PainterInPlace paint_;
    PixelRect rect_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    SpriteBorder border_;
    float u0_, v0_, u1_, v1_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace tw
