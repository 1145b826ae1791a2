#pragma once
#include <string>
#include <string_view>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace tw {

// A UI label on SDL2_ttf: size, colour, alignment, wrapping, optional best fit, rich-text colour
// tags, and an optional outline and drop shadow. Glyphs are cached in the shared atlas.
class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 32, Color color = Color::White(),
                  TextAnchor alignment = TextAnchor::MiddleCenter);

    const std::string& text() const { return text_; }
    // Copied into the label's own string, whose room is kept: a label whose words change (a
    // countdown, an amount) allocates nothing once it has held its longest.
    void SetText(std::string_view t) { text_.assign(t); }
    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float s) { style_.fontSize = s; }
    TextAnchor alignment() const { return style_.alignment; }
    void SetAlignment(TextAnchor a) { style_.alignment = a; }
    bool wrap() const { return style_.wrap; }
    void SetWrap(bool w) { style_.wrap = w; }
    bool bold() const { return style_.bold; }
    void SetBold(bool b) { style_.bold = b; }
    bool richText() const { return style_.richText; }
    void SetRichText(bool r) { style_.richText = r; }
    void SetLineSpacing(float s) { style_.lineSpacing = s; }
    void SetBestFit(bool on, float minSize = 10, float maxSize = 40) {
        style_.bestFit = on;
        style_.minSize = minSize;
        style_.maxSize = maxSize;
    }
    // Outline `width` UI units thick (0: none) and drop shadow offset (y up; zero alpha: none).
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    void SetShadow(Color color, Vec2 offset = {2, -2}) {
        shadowColor_ = color;
        shadowOffset_ = offset;
    }

    // Size the text takes without wrapping (width) and with wrapping at the current width,
    // measured at the raster scale the label is drawn at. Cached until text, style, width or
    // scale change, so layout groups can ask every frame.
    float preferredWidth();
    float preferredHeight();
    // The laid-out result for the current rectangle (tests, layout groups).
    const TextLayoutResult& CurrentLayout(float canvasScale = 1);
    // How many times this label has laid its text out (drawing and measuring together).
    int layoutRuns() const { return layoutRuns_; }
    // Rasterises `chars` at the size this label is drawn at now, so that their first showing
    // (a clock's digits, a score) draws from the glyph atlas instead of rendering in the frame.
    void PrepareGlyphs(std::string_view chars);
    // Readies the label's next draw at `canvasScale` ahead, in a frame that may take the time
    // (a scene load): lays its text out as the draw will, keeps room for texts of up to `room`
    // characters, and rasterises `chars` at every size its text may take (the digits of a score
    // filled in later; with best fit, the sizes from the largest down to the one used now).
    void Prepare(float canvasScale, std::string_view chars = {}, size_t room = 32);

protected:
    void BuildMesh(UiMesh&, const Rect&, Color, float) override {}
    MeshSize MaxMeshSize() const override { return {}; }
    bool DrawDirect(Renderer& r, const Affine& m, const Rect& rect, Color c,
                    float canvasScale) override;

private:
    // A measured size and the inputs it was measured with.
    struct Measure {
        std::string text;
        TextStyle style;
        float width = 0;
        float ppu = -1;
        Vec2 size;
    };
    const TextLayoutResult& Layout(const Rect& rect, Color color, float ppu);
    float MeasureScale() const;
    void RasteriseAt(std::string_view chars, int pixelSize);
    Vec2 Measured(Measure& cache, const TextStyle& style, float width);
    std::string text_;
    TextStyle style_{32, Color::White(), TextAnchor::MiddleCenter, true};
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0;
    Color shadowColor_ = Color::Clear();
    Vec2 shadowOffset_{2, -2};
    // Cached layout and its inputs.
    TextLayoutResult layout_;
    std::string layoutText_;
    TextStyle layoutStyle_;
    Rect layoutRect_;
    float layoutPpu_ = -1;
    Measure unwrapped_, wrapped_;
    // Kept for the next layout: a label whose text changes every second allocates nothing.
    TextLayoutBuffers layoutBuffers_;
    TextLayoutResult measureLayout_;
    int layoutRuns_ = 0;
};

}  // namespace tw
