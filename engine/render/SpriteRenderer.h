#pragma once
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace tw {

// Draws a sprite at its object's pose, tinted by `color`.
class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef sprite, Color color = Color::White())
        : sprite_(std::move(sprite)), color_(color) {}

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool f) { flipX_ = f; }
    void SetFlipY(bool f) { flipY_ = f; }
    // Drawn size in local units: the sprite's world size unless set.
    Vec2 size() const;
    void SetSize(Vec2 s) { size_ = s; }

    void Draw(Renderer& renderer, const Affine& toScreen, float alpha) override;

private:
    SpriteRef sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    Vec2 size_{-1, -1};
};

}  // namespace tw
