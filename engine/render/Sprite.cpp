/*
 * Ties a rectangle of an atlas page to the scale, pivot and borders it is drawn with. FromPixels
 * copies finished pixels in at once, while the deferred factories reserve the place, store a
 * painter and queue the sprite with the atlas. The first call to page(), from a renderer or from
 * the atlas working through its queue, then runs PaintNow.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cstring>

namespace tw {

Sprite::Sprite(std::shared_ptr<AtlasPage> page, PixelRect rect, float pixelsPerUnit, Vec2 pivot,
               SpriteBorder border)
    : page_(std::move(page)),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pivot_(pivot),
      border_(border) {
    // Reads page_, since the page argument has been moved from by now. On a 2048 page, x 512 and w
    // 256 give u0 0.25 and u1 0.375.
    const float w = static_cast<float>(page_->width()), h = static_cast<float>(page_->height());
    u0_ = rect_.x / w;
    v0_ = rect_.y / h;
    u1_ = (rect_.x + rect_.w) / w;
    v1_ = (rect_.y + rect_.h) / h;
}

std::shared_ptr<const Sprite> Sprite::FromPixels(int w, int h, const uint32_t* rgba,
                                                 float pixelsPerUnit, Vec2 pivot,
                                                 SpriteBorder border, SpriteAtlas& atlas) {
    auto placed = atlas.Add(w, h, rgba);
    return std::make_shared<const Sprite>(placed.page, placed.rect, pixelsPerUnit, pivot, border);
}

std::shared_ptr<const Sprite> Sprite::Deferred(int w, int h, Painter paint, float pixelsPerUnit,
                                               Vec2 pivot, SpriteBorder border,
                                               SpriteAtlas& atlas) {
    return DeferredInPlace(
        w, h,
        [w, h, paint = std::move(paint)](uint32_t* pixels, size_t stride) {
            std::vector<uint32_t> rgba = paint();
            // The same minimum of 1 that Reserve applies, so the copy matches the reserved
            // rectangle. A painter that returns too few pixels has the rest filled with
            // transparent ones, and extra pixels are ignored.
            const size_t rowW = static_cast<size_t>(std::max(w, 1)),
                         rows = static_cast<size_t>(std::max(h, 1));
            if (rgba.size() < rowW * rows) rgba.resize(rowW * rows, 0);
            for (size_t y = 0; y < rows; ++y)
                std::memcpy(pixels + y * stride, rgba.data() + y * rowW, rowW * sizeof(uint32_t));
        },
        pixelsPerUnit, pivot, border, atlas);
}

std::shared_ptr<const Sprite> Sprite::DeferredInPlace(int w, int h, PainterInPlace paint,
                                                      float pixelsPerUnit, Vec2 pivot,
                                                      SpriteBorder border, SpriteAtlas& atlas) {
    auto placed = atlas.Reserve(w, h);
    auto sprite = std::make_shared<Sprite>(placed.page, placed.rect, pixelsPerUnit, pivot, border);
    sprite->paint_ = std::move(paint);
    // The queue takes a weak pointer, so waiting to be painted doesn't keep an otherwise released
    // sprite alive.
    atlas.AddWaiting(sprite);
    return sprite;
}

void Sprite::PaintNow() const {
    // Cleared first: whatever happens inside, the painter runs once.
    PainterInPlace paint = std::move(paint_);
    // A moved-from std::function may still hold something, and painted() relies on this being
    // empty.
    paint_ = nullptr;
    page_->PaintInPlace(rect_, paint);
}

}  // namespace tw
