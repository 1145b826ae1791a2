#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/TextFile.h"

namespace tw {

struct Font::Faces {
    // The whole font file, read once through the platform's reader (the APK's assets on Android);
    // every size opens a stream over these bytes, so it must outlive the faces.
    std::string bytes;
    std::unordered_map<int, TTF_Font*> open;

    ~Faces() {
        for (auto& [size, face] : open)
            if (face) TTF_CloseFont(face);
    }
    // The face at a pixel size (clamped to what reads on a screen); null when the file is unusable.
    TTF_Font* At(int size, bool valid) {
        size = std::clamp(size, 2, 400);
        auto it = open.find(size);
        if (it != open.end()) return it->second;
        TTF_Font* f = nullptr;
        if (valid) {
            // The font takes the stream and closes it with itself.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        }
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        open[size] = f;
        return f;
    }
};

namespace {
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font engine failed: ") + TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

std::string Font::FontDirectory() {
    const std::string shipped = (AssetFolder() / "fonts").string();
#ifdef __ANDROID__
    return shipped;
#else
    // A desktop build run from outside its build tree still finds Debian's copy of the fonts.
    const std::string system = "/usr/share/fonts/truetype/dejavu";
    if (CanOpenFile(shipped + "/DejaVuSans.ttf") || !CanOpenFile(system + "/DejaVuSans.ttf"))
        return shipped;
    return system;
#endif
}

Font::Font(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), faces_(std::make_unique<Faces>()) {
    if (!EnsureTtf()) return;
    if (!ReadTextFile(path_, faces_->bytes) || faces_->bytes.empty()) {
        Log::Error("Font not found: " + path_);
        return;
    }
    // Bytes that are no font show now rather than at the first text drawn.
    if (!faces_->At(16, true)) {
        Log::Error("Font unusable: " + path_ + " (" + TTF_GetError() + ")");
        return;
    }
    valid_ = true;
}

Font::~Font() = default;

Font& Font::Regular() {
    static Font font("Regular", FontDirectory() + "/DejaVuSans.ttf");
    return font;
}

Font& Font::Bold() {
    static Font font("Bold", FontDirectory() + "/DejaVuSans-Bold.ttf");
    return font;
}

FontMetrics Font::Metrics(int size) {
    FontMetrics m;
    TTF_Font* f = faces_->At(size, valid_);
    if (!f) {
        m.ascent = size * 0.8f;
        m.descent = -size * 0.2f;
        m.height = m.lineSkip = static_cast<float>(size);
        return m;
    }
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(TTF_FontDescent(f));
    m.height = static_cast<float>(TTF_FontHeight(f));
    m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    return m;
}

float Font::Kerning(char32_t left, char32_t right, int size) {
    TTF_Font* f = faces_->At(size, valid_);
    if (!f) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, left, right));
}

const Glyph& Font::GetGlyph(char32_t cp, int size) {
    size = std::clamp(size, 2, 400);
    const uint64_t key = (static_cast<uint64_t>(size) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[key];
    TTF_Font* f = faces_->At(size, valid_);
    if (!f) {
        g.advance = size * 0.5f;
        return g;
    }
    char32_t use = TTF_GlyphIsProvided32(f, cp) ? cp : U'?';
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(f, use, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = static_cast<float>(advance);
    SDL_Surface* rgba = TTF_RenderGlyph32_Blended(f, use, SDL_Color{255, 255, 255, 255});
    if (!rgba) return g;
    // Only the coverage is kept, read from whatever 32-bit layout the glyph came in.
    if (rgba->format->BytesPerPixel != 4 || rgba->format->Amask == 0) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rgba);
        rgba = converted;
        if (!rgba) return g;
    }
    const SDL_PixelFormat& format = *rgba->format;
    // Keep only the inked part.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        Uint32 p;
        std::memcpy(&p, static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
        return static_cast<Uint8>(((p & format.Amask) >> format.Ashift) << format.Aloss);
    };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] =
                    PackPixel(255, 255, 255, alphaAt(x0 + x, y0 + y));
        auto placed = SpriteAtlas::Shared().Add(w, h, px.data());
        const AtlasPage& page = *placed.page;
        g.page = placed.page.get();
        g.u0 = placed.rect.x / static_cast<float>(page.width());
        g.v0 = placed.rect.y / static_cast<float>(page.height());
        g.u1 = (placed.rect.x + w) / static_cast<float>(page.width());
        g.v1 = (placed.rect.y + h) / static_cast<float>(page.height());
        g.offsetX = x0;
        g.offsetY = y0;
        g.width = w;
        g.height = h;
    }
    SDL_FreeSurface(rgba);
    return g;
}

}  // namespace tw
