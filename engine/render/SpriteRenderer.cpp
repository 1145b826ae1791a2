/*
 * Turns a sprite into one textured quad around its pivot, maps it through the given transform and
 * hands it to the renderer with the sprite's page.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Renderer.h"

namespace tw {

Vec2 SpriteRenderer::size() const {
    // A negative x, as in the default, means no size was set.
    if (size_.x >= 0) return size_;
    return sprite_ ? sprite_->worldSize() : Vec2{};
}

void SpriteRenderer::Draw(Renderer& r, const Affine& m, float alpha) {
    if (!sprite_) return;
    Vec2 s = size();
    Vec2 pv = sprite_->pivot();
    float x0 = -pv.x * s.x, x1 = x0 + s.x, y0 = -pv.y * s.y, y1 = y0 + s.y;
    // Negating mirrors about the pivot: width 4 with pivot 0.25 spans -1..3, flipped 1..-3.
    if (flipX_) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY_) {
        y0 = -y0;
        y1 = -y1;
    }
    Color c = color_;
    c.a *= alpha;
    DrawVertex q[4];
    const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const Vec2 uvs[4] = {{sprite_->u0(), sprite_->v0()},
                         {sprite_->u1(), sprite_->v0()},
                         {sprite_->u1(), sprite_->v1()},
                         {sprite_->u0(), sprite_->v1()}};
    for (int i = 0; i < 4; ++i) {
        q[i].position = m.Apply(corners[i]);
        q[i].uv = uvs[i];
        SetVertexColor(q[i], c);
    }
    r.AddQuad(sprite_->page(), q);
}

}  // namespace tw
