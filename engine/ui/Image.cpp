/*
 * Builds the triangles for a sprite or a solid rectangle in one of three shapes: a nine-cell grid,
 * a single quad, or a part of the rectangle cut out by FillGeometry. BuildMesh tries the sliced
 * grid first, then fits the aspect ratio, then handles plain and filled drawing, with texture
 * coordinates following the same cut as the positions. MaxMeshSize has to stay at or above what
 * BuildMesh can produce, since the reserved room depends on it.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace tw {

Image::Image(Color c, SpriteRef sprite, Type type) : sprite_(std::move(sprite)), type_(type) {
    SetColor(c);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(sprite_->pixelSize());
}

void Image::MakeHorizontalFill(FillOrigin from) {
    type_ = Type::Filled;
    fillMethod_ = FillMethod::Horizontal;
    fillOrigin_ = from;
}

void Image::MakeRadialFill(FillOrigin from, bool clockwise) {
    type_ = Type::Filled;
    fillMethod_ = FillMethod::Radial360;
    fillOrigin_ = from;
    fillClockwise_ = clockwise;
}

Rect Image::AspectFit(Rect r) const {
    if (!preserveAspect_ || !sprite_) return r;
    Vec2 s = sprite_->pixelSize();
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio lets the whole sprite fit: 200x100 in a 100x100 rectangle gives min(0.5,
    // 1) = 0.5, so 100x50 around the same centre.
    float k = std::min(r.width / s.x, r.height / s.y);
    Vec2 size = s * k;
    Vec2 c = r.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Graphic::MeshSize Image::MaxMeshSize() const {
    // Nine cells for a sliced sprite, a fan for a radial fill, one quad otherwise.
    if (type_ == Type::Sliced) return {9 * 4, 9 * 6};
    if (type_ == Type::Filled && fillMethod_ == FillMethod::Radial360) {
        constexpr int points = static_cast<int>(FillPolygon::kMaxPoints);
        // A fan over n points has n - 2 triangles, so 7 points need 15 indices.
        return {points, (points - 2) * 3};
    }
    return {4, 6};
}

void Image::BuildMesh(UiMesh& mesh, const Rect& rectIn, Color c, float) {
    const Sprite* s = sprite_.get();
    mesh.page = s ? s->page() : nullptr;
    const float u0 = s ? s->u0() : 0, v0 = s ? s->v0() : 0, u1 = s ? s->u1() : 1,
                v1 = s ? s->v1() : 1;
    // Texture coordinate of a local point inside `r` (linear over the sprite).
    auto uvAt = [&](const Rect& r, Vec2 p) {
        float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
        float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        // v falls as local y rises: the bottom (fy 0) gives v1, the top (fy 1) gives v0.
        return Vec2{u0 + (u1 - u0) * fx, v1 + (v0 - v1) * fy};
    };

    // A sliced image without a sprite or without borders falls through to the single quad below,
    // where preserveAspect_ applies; the grid ignores it.
    if (type_ == Type::Sliced && s && !s->border().IsZero()) {
        const Rect& r = rectIn;
        const SpriteBorder& b = s->border();
        // Converts border pixels to local units: at 50 pixels per unit and a borderScale_ of 1, k
        // is 2 and a 10-pixel border is drawn 20 wide.
        const float k = borderScale_ * 100.f / s->pixelsPerUnit();
        float l = b.left * k, rt = b.right * k, bo = b.bottom * k, tp = b.top * k;
        // Borders shrink together when the rectangle is smaller than they are.
        if (l + rt > r.width && l + rt > 0) {
            // Borders of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5 and the
            // middle column vanishes.
            float f = r.width / (l + rt);
            l *= f;
            rt *= f;
        }
        if (bo + tp > r.height && bo + tp > 0) {
            float f = r.height / (bo + tp);
            bo *= f;
            tp *= f;
        }
        const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
        const float ys[4] = {r.y, r.y + bo, r.y + r.height - tp, r.y + r.height};
        const float pw = static_cast<float>(s->page()->width()),
                    ph = static_cast<float>(s->page()->height());
        // The cuts in the texture use the unscaled border pixels, so a thicker or shrunken border
        // still shows the same part of the sprite.
        const float us[4] = {u0, u0 + b.left / pw, u1 - b.right / pw, u1};
        const float vs[4] = {v1, v1 - b.bottom / ph, v0 + b.top / ph, v0};  // bottom to top
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                Rect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
                // Skips cells that a missing border or a squeezed middle leaves without area.
                if (cell.width <= 0 || cell.height <= 0) continue;
                mesh.AddQuad(cell, us[x], vs[y + 1], us[x + 1], vs[y], c);
            }
        return;
    }

    const Rect r = AspectFit(rectIn);
    if (type_ != Type::Filled) {
        mesh.AddQuad(r, u0, v0, u1, v1, c);
        return;
    }
    if (fillAmount_ <= 0) return;
    if (fillMethod_ != FillMethod::Radial360) {
        Rect part = FillGeometry::Linear(r, fillAmount_, fillMethod_, fillOrigin_);
        Vec2 tl = uvAt(r, {part.x, part.y + part.height});
        Vec2 br = uvAt(r, {part.x + part.width, part.y});
        mesh.AddQuad(part, tl.x, tl.y, br.x, br.y, c);
        return;
    }
    const FillPolygon poly = FillGeometry::Radial360(r, fillAmount_, fillOrigin_, fillClockwise_);
    if (poly.size() < 3) return;
    for (Vec2 p : poly) {
        DrawVertex v;
        v.position = p;
        v.uv = uvAt(r, p);
        SetVertexColor(v, c);
        mesh.vertices.push_back(v);
    }
    // Point 0 is the centre, shared by each triangle of the fan: (0, 1, 2), (0, 2, 3) and so on.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
        mesh.indices.push_back(0);
        mesh.indices.push_back(i);
        mesh.indices.push_back(i + 1);
    }
}

}  // namespace tw
