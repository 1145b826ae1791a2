/*
 * Draws text labels and holds the quad drawing that they share with other text. Setters only
 * change fields; Draw and Measure both go through Layout, which lays the text out again when the
 * text, the style or the rounded pixel scale differs from what the cached result was made from.
 * DrawGlyphs then maps that result to the screen.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"

namespace tw {

namespace {
constexpr size_t kLabelRoom = 24;
}  // namespace

TextMesh::TextMesh() {
    ReserveRoom();
}

TextMesh::TextMesh(std::string text, float size, Color color) : text_(std::move(text)) {
    style_.fontSize = size;
    style_.color = color;
    ReserveRoom();
}

void TextMesh::ReserveRoom() {
    const size_t room = std::max(kLabelRoom, text_.size());
    text_.reserve(room);
    layoutText_.reserve(room);
    layoutBuffers_.Reserve(room);
    layout_.glyphs.reserve(room);
}

namespace {
// Snap the raster scale so a label that moves or scales slightly keeps its glyphs.
float RasterScale(float ppu) {
    // Scales of 99.6 and 100.3 both become 100 and share one layout.
    return std::max(1.f, std::round(ppu));
}
}  // namespace

const TextLayoutResult& TextMesh::Layout(float ppu) {
    ppu = RasterScale(ppu);
    // layoutPpu_ starts at -1, which no rounded scale can equal, so the first call lays out.
    if (layoutPpu_ != ppu || layoutText_ != text_ || !(layoutStyle_ == style_)) {
        // With an empty rectangle at the origin, the alignment alone decides how the text sits
        // around the object.
        LayoutText(text_, style_, {0, 0, 0, 0}, ppu, layoutBuffers_, layout_);
        layoutText_ = text_;
        layoutStyle_ = style_;
        layoutPpu_ = ppu;
    }
    return layout_;
}

Vec2 TextMesh::Measure() {
    // Reusing the last drawn scale keeps the cached layout valid for the next Draw.
    return Layout(layoutPpu_ > 0 ? layoutPpu_ : 100).size;
}

void TextMesh::PrepareGlyphs(std::string_view chars, float ppu) {
    // The scale must be rounded just as Layout does it, or the glyphs would be prepared at a size
    // that is not drawn.
    const int px = RasterPixelSize(style_.fontSize, RasterScale(ppu));
    PrepareFontSize(px);
    Font& font = style_.bold ? Font::Bold() : Font::Regular();
    std::u32string cps;
    DecodeUtf8(chars, cps);
    for (char32_t cp : cps)
        font.GetGlyph(cp, px);
}

void TextMesh::Draw(Renderer& r, const Affine& m, float alpha) {
    if (text_.empty()) return;
    const TextLayoutResult& l = Layout(m.Scale());
    DrawGlyphs(r, l, m, alpha, outlineColor_, outlineWidth_);
}

void DrawGlyphs(Renderer& r, const TextLayoutResult& layout, const Affine& m, float alpha,
                Color outlineColor, float outlineWidth, Vec2 shadowOffset, Color shadowColor) {
    auto emit = [&](Vec2 offset, const Color* override) {
        for (const LaidGlyph& g : layout.glyphs) {
            Color c = override ? *override : g.color;
            // The glyph's own alpha carries over, so the shadow and outline of see-through letters
            // fade with them.
            if (override) c.a *= g.color.a;
            c.a *= alpha;
            if (c.a <= 0) continue;
            const float x0 = g.rect.x + offset.x, x1 = x0 + g.rect.width;
            const float y0 = g.rect.y + offset.y, y1 = y0 + g.rect.height;
            DrawVertex q[4];
            // Starts at the top left, since y points up here, and must keep the same order as the
            // texture coordinates below.
            const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            const Vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
            for (int i = 0; i < 4; ++i) {
                q[i].position = m.Apply(corners[i]);
                q[i].uv = uvs[i];
                SetVertexColor(q[i], c);
            }
            // Move the glyph onto whole pixels (its size unchanged) so it stays crisp.
            Vec2 snap{std::round(q[0].position.x) - q[0].position.x,
                      std::round(q[0].position.y) - q[0].position.y};
            for (auto& v : q)
                v.position += snap;
            r.AddQuad(g.page, q);
        }
    };
    // Later quads cover earlier ones: shadow, then outline, then the letters.
    if (shadowColor.a > 0) emit(shadowOffset, &shadowColor);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The diagonal copies are shortened by 1/√2 so that they lie as far out as the straight
        // ones.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                 {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (Vec2 o : offsets)
            emit(o, &outlineColor);
    }
    emit({}, nullptr);
}

}  // namespace tw
