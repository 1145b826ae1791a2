#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"

namespace tw {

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
    // Quarter steps of raster scale: resizing the window re-rasterises, small animations do not.
    ppu = std::max(0.25f, std::round(ppu * 4) / 4);
    if (layoutPpu_ != ppu || layoutText_ != text_ || !(layoutStyle_ == s) ||
        !(layoutRect_ == rect)) {
        layout_ = LayoutText(text_, s, rect, ppu);
        layoutText_ = text_;
        layoutStyle_ = s;
        layoutRect_ = rect;
        layoutPpu_ = ppu;
    }
    return layout_;
}

const TextLayoutResult& Text::CurrentLayout(float canvasScale) {
    RectTransform* rt = rectTransform();
    return Layout(rt ? rt->rect() : Rect{}, color(), canvasScale);
}

bool Text::DrawDirect(Renderer& r, const Affine& m, const Rect& rect, Color c, float canvasScale) {
    if (text_.empty()) return true;
    Color base = c;
    base.a = 1;
    const TextLayoutResult& l = Layout(rect, base, canvasScale);
    DrawGlyphs(r, l, m, c.a, outlineColor_, outlineWidth_, shadowOffset_, shadowColor_);
    return true;
}

float Text::preferredWidth() {
    TextStyle s = style_;
    s.wrap = false;
    s.bestFit = false;
    return LayoutText(text_, s, {0, 0, 0, 0}, 1).size.x;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    TextStyle s = style_;
    s.bestFit = false;
    Rect r = rt ? rt->rect() : Rect{};
    return LayoutText(text_, s, r, 1).size.y;
}

}  // namespace tw
