/*
 * Turns a string into positioned glyph quads in two stages. Styled decodes the text into
 * characters with a colour and a face, which does not depend on the size; LayoutAt then measures
 * them, breaks lines and places quads for one font size. Best fit repeats only the second stage
 * while it shrinks. Measuring is done in raster pixels and converted to local units at the end,
 * and both stages work in the caller's buffers, so their capacity is reused.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RichText.h"

namespace tw {

namespace {
using Char = TextLayoutBuffers::Char;
using Line = TextLayoutBuffers::Line;

void Styled(std::string_view text, const TextStyle& style, TextLayoutBuffers& b) {
    std::vector<Char>& out = b.chars;
    out.clear();
    auto append = [&out, &b](std::string_view bytes, Color color, Font* f) {
        b.codepoints.clear();
        DecodeUtf8(bytes, b.codepoints);
        for (char32_t cp : b.codepoints)
            out.push_back({cp, color, f});
    };
    if (!style.richText) {
        append(text, style.color, style.bold ? &Font::Bold() : &Font::Regular());
        return;
    }
    // Stretches of one style are decoded together, as one span of the parsed text would be.
    struct Pending {
        TextLayoutBuffers& b;
        decltype(append)& emit;
        bool any = false;
        Color color;
        bool bold = false;
        void Flush() {
            if (any) emit(b.run, color, bold ? &Font::Bold() : &Font::Regular());
            b.run.clear();
            any = false;
        }
    } pending{b, append};
    b.run.clear();
    RichText::ForEachRun(text, style.color, style.bold, b.colors,
                         [&pending](std::string_view piece, Color c, bool bold) {
                             // The colour and weight mean something only once a piece is pending,
                             // so that is tested first.
                             if (pending.any && !(pending.color == c && pending.bold == bold))
                                 pending.Flush();
                             pending.any = true;
                             pending.color = c;
                             pending.bold = bold;
                             pending.b.run += piece;
                         });
    // The callback flushes only when the style changes, so the last stretch would be lost without
    // this.
    pending.Flush();
}

// Needs b.chars filled by Styled and leaves it untouched, so it can run again at another size;
// advances, lines and the result are rewritten on each run.
void LayoutAt(TextLayoutBuffers& b, const TextStyle& style, float fontSize, Rect rect, float ppu,
              TextLayoutResult& res) {
    const std::vector<Char>& chars = b.chars;
    res.glyphs.clear();
    res.fontSize = fontSize;
    const int px = RasterPixelSize(fontSize, ppu);
    // The raster size is a whole number, so this also makes up for the rounding: size 10.4 at 1
    // pixel per unit rasterises at 10 and is scaled by 1.04.
    const float scale = fontSize / px;  // local units per raster pixel
    // Line height comes from the regular face even for bold text, so mixing weights does not
    // change the spacing.
    const FontMetrics m = Font::Regular().Metrics(px);
    const float lineH = m.lineSkip * style.lineSpacing;
    const float maxWidth = rect.width / scale;

    std::vector<float>& adv = b.advances;
    adv.assign(chars.size(), 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == U'\n') continue;
        adv[i] = chars[i].font->GetGlyph(chars[i].cp, px).advance;
        // Kerning is added to the right-hand character of a pair, and only when both share a face
        // and no line break lies between them.
        if (i > 0 && chars[i - 1].font == chars[i].font && chars[i - 1].cp != U'\n')
            adv[i] += chars[i].font->Kerning(chars[i - 1].cp, chars[i].cp, px);
    }
    auto widthOf = [&](size_t b, size_t e) {
        // Trailing spaces do not count, so they cannot shift centred or right-aligned lines.
        while (e > b && chars[e - 1].cp == U' ')
            --e;
        float w = 0;
        for (size_t i = b; i < e; ++i)
            w += adv[i];
        return w;
    };

    std::vector<Line>& lines = b.lines;
    lines.clear();
    size_t start = 0;
    float pen = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t cp = chars[i].cp;
        if (cp == U'\n') {
            lines.push_back({start, i, widthOf(start, i)});
            start = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space never starts a new line, and i > start leaves at least one character on each
        // wrapped line however narrow the rectangle. With advances of 10 and a width of 50, "aaa
        // bbb" overflows at the second b: the line ends at the space and the new one starts at the
        // first b.
        if (style.wrap && cp != U' ' && i > start && pen + adv[i] > maxWidth + 0.01f) {
            if (lastSpace != SIZE_MAX && lastSpace >= start) {
                lines.push_back({start, lastSpace, widthOf(start, lastSpace)});
                start = lastSpace + 1;
            } else {
                // With no space to break at, the word itself is split before this character.
                lines.push_back({start, i, widthOf(start, i)});
                start = i;
            }
            pen = 0;
            // Characters between the break and i have already moved to the new line, so their
            // advances are summed again; in the example above that is one b, 10.
            for (size_t k = start; k < i; ++k)
                pen += adv[k];
            lastSpace = SIZE_MAX;
        }
        if (cp == U' ') lastSpace = i;
        pen += adv[i];
    }
    // The remainder is added even when empty, so empty text counts as one line and "a\n" as two.
    lines.push_back({start, chars.size(), widthOf(start, chars.size())});

    float maxLine = 0;
    for (auto& l : lines)
        maxLine = std::max(maxLine, l.width);
    const float totalH = lines.size() * lineH;
    res.lineCount = static_cast<int>(lines.size());
    res.size = {maxLine * scale, totalH * scale};

    // Relies on the order of TextAnchor, three columns per row: MiddleCenter is 4, giving column 1
    // and row 1.
    const int col = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + rect.height * 0.5f + totalH * scale * 0.5f
                           : rect.y + totalH * scale;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x0 = col == 0   ? rect.x
                   : col == 1 ? rect.x + (rect.width - l.width * scale) * 0.5f
                              : rect.x + rect.width - l.width * scale;
        // Whole raster pixels keep glyphs crisp at their native scale.
        float lineTop = top - std::round(li * lineH) * scale;
        float penX = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Char& c = chars[i];
            // Subtracting the plain advance leaves just the kerning, which must move the pen
            // before the glyph is placed. A line's first character has no left neighbour on its
            // line and gets none.
            if (i > l.begin) penX += adv[i] - chars[i].font->GetGlyph(c.cp, px).advance;
            const Glyph& g = c.font->GetGlyph(c.cp, px);
            // A glyph without an atlas page makes no quad but still moves the pen.
            if (g.page) {
                LaidGlyph q;
                // Only the drawn position is rounded; penX keeps its fraction so that rounding
                // errors do not add up along the line.
                float gx = x0 + (std::round(penX) + g.offsetX) * scale;
                float gTop = lineTop - g.offsetY * scale;
                q.rect = {gx, gTop - g.height * scale, g.width * scale, g.height * scale};
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                q.page = g.page;
                q.color = c.color;
                res.glyphs.push_back(q);
            }
            penX += g.advance;
        }
    }
}
}  // namespace

void TextLayoutBuffers::Reserve(size_t n) {
    chars.reserve(n);
    advances.reserve(n);
    // A line per word at most, in practice a few.
    lines.reserve(std::max<size_t>(4, n / 4));
    codepoints.reserve(n);
    run.reserve(n);
    colors.reserve(4);
}

void PrepareFontSize(int px) {
    Font::Regular().Metrics(px);
}

// The lower bound also keeps LayoutAt from dividing by zero. Size 0.5 at 100 pixels per unit gives
// 50; size 0.01 would give 1 and is raised to 2.
int RasterPixelSize(float fontSize, float pixelsPerUnit) {
    return std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 2, 400);
}

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, Rect rect, float ppu) {
    TextLayoutBuffers buffers;
    TextLayoutResult res;
    LayoutText(text, style, rect, ppu, buffers, res);
    return res;
}

void LayoutText(std::string_view text, const TextStyle& style, Rect rect, float ppu,
                TextLayoutBuffers& buffers, TextLayoutResult& out) {
    if (ppu <= 0) ppu = 1;
    Styled(text, style, buffers);
    out.size = {};
    out.lineCount = 0;
    if (!style.bestFit) return LayoutAt(buffers, style, style.fontSize, rect, ppu, out);
    // The two limits may come in either order, and sizes below 1 are not tried.
    const float lo = std::max(1.f, std::min(style.minSize, style.maxSize));
    bool tried = false;
    // Goes down in whole steps and stops at the first fit: from 12.5 with a floor of 10 it tries
    // 12.5, 11.5 and 10.5. Wrapped text is judged by height alone.
    for (float size = std::max(style.minSize, style.maxSize); size >= lo; size -= 1) {
        LayoutAt(buffers, style, size, rect, ppu, out);
        tried = true;
        bool fits =
            out.size.y <= rect.height + 0.01f && (style.wrap || out.size.x <= rect.width + 0.01f);
        if (fits) return;
    }
    // None fits: the smallest tried stays; with no size to try, the smallest allowed.
    if (!tried) LayoutAt(buffers, style, lo, rect, ppu, out);
}

}  // namespace tw
