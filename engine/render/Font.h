#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/SpriteAtlas.h"

namespace tw {

// A rasterised glyph cached in the shared atlas. Offsets and sizes are in raster pixels, measured
// from the pen position on the line's top edge (y down).
struct Glyph {
    const AtlasPage* page = nullptr;  // null for blank glyphs (spaces)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int offsetX = 0, offsetY = 0, width = 0, height = 0;
    float advance = 0;
};

struct FontMetrics {
    float ascent = 0, descent = 0, height = 0, lineSkip = 0;  // raster pixels
};

// One font file, read whole through the platform's file reader when made and opened from memory
// at each pixel size that is asked for; glyphs are rendered once per size. A file that cannot be
// read logs "Font not found: PATH", one that is no font "Font unusable: PATH (why)", and the font
// then draws nothing (valid() is false).
class Font {
public:
    Font(std::string name, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    bool valid() const { return valid_; }
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    // Glyphs rasterised so far, every size together (tests of what a warm-up leaves ready).
    size_t glyphCount() const { return glyphs_.size(); }

    // The engine's fonts (DejaVu Sans, from the game's assets).
    static Font& Regular();
    static Font& Bold();
    // The folder fonts are read from: "fonts" in the asset folder (the APK's on Android), or on
    // desktop the system's DejaVu folder when the assets have none.
    static std::string FontDirectory();

private:
    // The font library's open faces, one per pixel size; its types stay inside Font.cpp.
    struct Faces;
    std::string name_, path_;
    bool valid_ = false;
    std::unique_ptr<Faces> faces_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace tw
