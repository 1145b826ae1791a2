/*
 * Lays out, measures and draws a label's text, running the layout again only when its inputs
 * change. Drawing and Prepare go through Layout, which keeps one result; the preferred sizes go
 * through Measured, which keeps one size for unwrapped and one for wrapped text. Both work at a
 * scale rounded by RasterScale, and measuring follows the scale of the last Layout call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RichText.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tw {

namespace {
// Quarter steps of raster scale: resizing the window re-rasterises, small animations do not.
float RasterScale(float ppu) {
    // Rounds to the nearest quarter: 1.1 gives 1.0 and 1.13 gives 1.25. The floor keeps a tiny
    // scale from rounding to zero.
    return std::max(0.25f, std::round(ppu * 4) / 4);
}
}  // namespace

Text::Text(std::string text, float fontSize, Color color, TextAnchor alignment)
    : text_(std::move(text)) {
    style_.fontSize = fontSize;
    style_.alignment = alignment;
    SetColor(color);
    SetRaycastTarget(false);
}

const TextLayoutResult& Text::Layout(const Rect& rect, Color color, float ppu) {
    TextStyle s = style_;
    s.color = color;
    ppu = RasterScale(ppu);
    // Compared after rounding, so scales within the same quarter step reuse the layout. layoutPpu_
    // starts at -1, which no rounded scale equals, so the first call lays out even an empty text.
    if (layoutPpu_ != ppu || layoutText_ != text_ || !(layoutStyle_ == s) ||
        !(layoutRect_ == rect)) {
        LayoutText(text_, s, rect, ppu, layoutBuffers_, layout_);
        layoutText_ = text_;
        layoutStyle_ = s;
        layoutRect_ = rect;
        layoutPpu_ = ppu;
        ++layoutRuns_;
    }
    return layout_;
}

const TextLayoutResult& Text::CurrentLayout(float canvasScale) {
    RectTransform* rt = rectTransform();
    return Layout(rt ? rt->rect() : Rect{}, color(), canvasScale);
}

bool Text::DrawDirect(Renderer& r, const Affine& m, const Rect& rect, Color c, float canvasScale) {
    if (text_.empty()) return true;
    // Colour is part of the cached style, so alpha is held at 1 here and passed to DrawGlyphs
    // instead; a fade then reuses the layout.
    Color base = c;
    base.a = 1;
    const TextLayoutResult& l = Layout(rect, base, canvasScale);
    DrawGlyphs(r, l, m, c.a, outlineColor_, outlineWidth_, shadowOffset_, shadowColor_);
    return true;
}

// The scale the label was last drawn at; before its first draw, its canvas's.
float Text::MeasureScale() const {
    if (layoutPpu_ > 0) return layoutPpu_;
    const Canvas* canvas = Canvas::RootOf(gameObject());
    return RasterScale(canvas ? canvas->scaleFactor() : 1.f);
}

Vec2 Text::Measured(Measure& m, const TextStyle& style, float width) {
    const float ppu = MeasureScale();
    if (m.ppu != ppu || m.width != width || m.text != text_ || !(m.style == style)) {
        // Writes to measureLayout_, not layout_, so measuring leaves the result that Layout
        // returned by reference intact.
        LayoutText(text_, style, {0, 0, width, 0}, ppu, layoutBuffers_, measureLayout_);
        m.size = measureLayout_.size;
        m.text = text_;
        m.style = style;
        m.width = width;
        m.ppu = ppu;
        ++layoutRuns_;
    }
    return m.size;
}

void Text::RasteriseAt(std::string_view chars, int px) {
    PrepareFontSize(px);
    Font& font = style_.bold ? Font::Bold() : Font::Regular();
    // The label's own decode buffer: cleared by every layout, its room kept.
    std::u32string& cps = layoutBuffers_.codepoints;
    cps.clear();
    DecodeUtf8(chars, cps);
    for (char32_t cp : cps)
        font.GetGlyph(cp, px);
    cps.clear();
}

void Text::PrepareGlyphs(std::string_view chars) {
    RasteriseAt(chars, RasterPixelSize(style_.fontSize, MeasureScale()));
}

void Text::Prepare(float canvasScale, std::string_view chars, size_t room) {
    room = std::max(room, text_.size());
    layoutBuffers_.Reserve(room);
    layout_.glyphs.reserve(room);
    measureLayout_.glyphs.reserve(room);
    layoutText_.reserve(room);
    unwrapped_.text.reserve(room);
    wrapped_.text.reserve(room);
    // As DrawDirect lays out: the tinted colour, opaque (alpha is applied per glyph).
    const Color c = color(), t = tint();
    const Color base{c.r * t.r, c.g * t.g, c.b * t.b, 1};
    RectTransform* rt = rectTransform();
    // Fills the cache that DrawDirect checks; a draw with the same rectangle, colour and rounded
    // scale finds it ready.
    const TextLayoutResult& l = Layout(rt ? rt->rect() : Rect{}, base, canvasScale);
    if (chars.empty()) return;
    const float ppu = RasterScale(canvasScale);
    float size = l.fontSize > 0 ? l.fontSize : style_.fontSize;
    const float largest = style_.bestFit ? std::max(style_.minSize, style_.maxSize) : size;
    // With a largest size of 40 and a fitted size of 38 this covers 40, 39 and 38; the small
    // tolerance keeps rounding error from dropping the last. Without best fit it runs once.
    for (float s = largest; s >= size - 0.001f; s -= 1)
        RasteriseAt(chars, RasterPixelSize(s, ppu));
    // The loop above does nothing when the size in use exceeds the best-fit range, so that size is
    // rasterised here.
    if (largest < size) RasteriseAt(chars, RasterPixelSize(size, ppu));
}

float Text::preferredWidth() {
    TextStyle s = style_;
    s.wrap = false;
    s.bestFit = false;
    return Measured(unwrapped_, s, 0).x;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    TextStyle s = style_;
    s.bestFit = false;
    return Measured(wrapped_, s, rt ? rt->rect().width : 0).y;
}

}  // namespace tw
