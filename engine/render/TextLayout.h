#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace tw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float fontSize = 32;  // height of a line's em box, in local units
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1;
    // Shrinks (or grows) the size within [minSize, maxSize] to the largest that fits the rectangle.
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
    bool operator==(const TextStyle&) const = default;
};

// One glyph quad in local space (y up): `rect` is its bottom-left corner and size.
struct LaidGlyph {
    Rect rect;
    float u0, v0, u1, v1;
    const AtlasPage* page;
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    Vec2 size;           // extent of the laid-out lines, local units
    float fontSize = 0;  // the size used (differs from the style's with best fit)
    int lineCount = 0;
};

// Lays out text in `rect` (local units, y up). Glyphs are rasterised at
// fontSize * pixelsPerUnit pixels, so they stay sharp at the scale they are drawn at.
// The raster size, in pixels, of glyphs of `fontSize` laid out at `pixelsPerUnit`.
int RasterPixelSize(float fontSize, float pixelsPerUnit);
// Opens the faces a layout at raster size `px` reads its line metrics from, ahead of the frame
// that lays out at that size.
void PrepareFontSize(int px);

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, Rect rect,
                            float pixelsPerUnit);

// The working memory of a layout, kept by a label that lays its text out again whenever it
// changes (a clock, a score): cleared, not freed.
struct TextLayoutBuffers {
    struct Char {
        char32_t cp;
        Color color;
        Font* font;
    };
    struct Line {
        size_t begin, end;  // chars [begin, end)
        float width;        // raster pixels, trailing spaces excluded
    };
    std::vector<Char> chars;
    std::vector<float> advances;
    std::vector<Line> lines;
    std::u32string codepoints;
    std::string run;            // the bytes of one rich-text style
    std::vector<Color> colors;  // rich text's colour stack
    // Room for texts of up to `chars` characters, made ahead of the frames that lay them out.
    void Reserve(size_t chars);
};

// The same into `out` (its contents replaced), working in `buffers`.
void LayoutText(std::string_view text, const TextStyle& style, Rect rect, float pixelsPerUnit,
                TextLayoutBuffers& buffers, TextLayoutResult& out);

}  // namespace tw
