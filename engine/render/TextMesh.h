#pragma once
#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"

namespace tw {

// Text drawn in the world (damage labels and the like), centred on its object by default. Sizes are
// world units; glyphs are rasterised at the size they appear on screen.
class TextMesh : public Drawable {
public:
    // Made with room for a short label's layout (a pooled hit label's words and damage), so
    // that its first showing, in the middle of a fight, allocates nothing.
    TextMesh();
    explicit TextMesh(std::string text, float size = 0.5f, Color color = Color::White());

    const std::string& text() const { return text_; }
    // Copied into the label's own string, whose room is kept: a pooled label shown again and
    // again allocates nothing.
    void SetText(std::string_view t) { text_.assign(t); }
    TextStyle& style() { return style_; }
    Color color() const { return style_.color; }
    void SetColor(Color c) { style_.color = c; }
    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float s) { style_.fontSize = s; }
    // Dark rim around the letters, `width` in world units (0: none).
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    // Size of the laid-out text in world units.
    Vec2 Measure();
    // Rasterises `chars` as this label draws them at `pixelsPerUnit` (screen pixels per local
    // unit), so that a label popping up later at that scale draws from the glyph atlas.
    void PrepareGlyphs(std::string_view chars, float pixelsPerUnit);

    void Draw(Renderer& renderer, const Affine& toScreen, float alpha) override;

private:
    const TextLayoutResult& Layout(float pixelsPerUnit);
    void ReserveRoom();
    std::string text_;
    TextStyle style_{0.5f, Color::White(), TextAnchor::MiddleCenter, false};
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0;
    // Kept for the next layout: a pooled label shown with new words allocates nothing.
    TextLayoutBuffers layoutBuffers_;
    // Cached layout and what it was made from.
    TextLayoutResult layout_;
    std::string layoutText_;
    TextStyle layoutStyle_;
    float layoutPpu_ = -1;
};

// Appends glyph quads mapped through `m` (local -> screen), with an optional outline made of
// offset copies drawn first. Shared by world and UI text.
void DrawGlyphs(Renderer& r, const TextLayoutResult& layout, const Affine& m, float alpha,
                Color outlineColor = {}, float outlineWidth = 0, Vec2 shadowOffset = {},
                Color shadowColor = Color::Clear());

}  // namespace tw
