#include "engine/render/Sprite.h"

namespace tw {

Sprite::Sprite(std::shared_ptr<AtlasPage> page, PixelRect rect, float pixelsPerUnit, Vec2 pivot,
               SpriteBorder border)
    : page_(std::move(page)),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pivot_(pivot),
      border_(border) {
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
    auto placed = atlas.Reserve(w, h);
    auto sprite = std::make_shared<Sprite>(placed.page, placed.rect, pixelsPerUnit, pivot, border);
    sprite->paint_ = std::move(paint);
    atlas.AddWaiting(sprite);
    return sprite;
}

void Sprite::PaintNow() const {
    // Cleared first: whatever happens inside, the painter runs once.
    Painter paint = std::move(paint_);
    paint_ = nullptr;
    std::vector<uint32_t> rgba = paint();
    const size_t wanted = static_cast<size_t>(rect_.w) * rect_.h;
    if (rgba.size() < wanted) rgba.resize(wanted, 0);
    page_->Write(rect_, rgba.data());
}

}  // namespace tw
