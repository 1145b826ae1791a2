/*
 * Ties a rectangle of an atlas page to the texture coordinates it is drawn with. FromPixels packs
 * the image first, then the constructor works out the coordinates once from where it landed.
 */
#include "engine/render/Sprite.h"

namespace tw {

Sprite::Sprite(std::shared_ptr<AtlasPage> page, PixelRect rect, float pixelsPerUnit, Vec2 pivot,
               SpriteBorder border)
    : page_(std::move(page)),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pivot_(pivot),
      border_(border) {
    // The page must not be null; x 512 on a 2048 page becomes u 0.25.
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

}  // namespace tw
