/*
 * Reads saved images back as 8-bit RGBA, shrinks them or lays them out on a sheet, and writes the
 * result as a PNG without alpha. Loading ends in one fixed pixel layout, which the averaging code
 * relies on for its byte arithmetic. Writing goes through one helper that drops alpha and reduces
 * the colour levels on a copy. SDL objects are held by owning pointers, so early returns free
 * them. Failure comes back as false, with a message on stderr when an image cannot be read or
 * written.
 */
#include "tools/ShotImages.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/render/Font.h"
#include "game/art/Palette.h"

namespace ShotImages {
namespace {

// unique_ptr skips its deleter for null, so a failed SDL call can be stored and tested like any
// other result.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontClose>;

// A saved image as 8-bit RGBA rows, whatever format it was written in.
Surface LoadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // The conversion makes a new surface, so raw can be freed on return. It can fail too, so
    // callers must test for null.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// 64 levels a channel: the backdrops' soft gradients, which make most of a shot's PNG, still look
// smooth, and the files come out about a third smaller.
void Posterize(SDL_Surface& rgb) {
    constexpr int kBits = 6;
    // Keeps the top 6 bits: 0xFF << 2 is 0x3FC, which the cast cuts to 0xFC.
    constexpr Uint8 kMask = static_cast<Uint8>(0xFF << (8 - kBits));
    for (int y = 0; y < rgb.h; ++y) {
        // Rows are stepped by pitch, not width, because SDL may pad them.
        Uint8* row = static_cast<Uint8*>(rgb.pixels) + y * rgb.pitch;
        for (int x = 0; x < rgb.w * 3; ++x) {
            const Uint8 v = row[x] & kMask;
            // The top two bits fill the two cleared ones: 255 becomes 252 | 3 = 255, 200 becomes
            // 200 | 3 = 203, and 0 stays 0.
            row[x] = static_cast<Uint8>(v | v >> kBits);  // spread over the whole 0-255 range
        }
    }
}

// Posterizes the converted copy, so the caller's surface keeps its full colours.
bool SaveOpaque(SDL_Surface& image, const std::string& path) {
    Surface rgb(SDL_ConvertSurfaceFormat(&image, SDL_PIXELFORMAT_RGB24, 0));
    if (rgb) Posterize(*rgb);
    if (!rgb || IMG_SavePNG(rgb.get(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Each output pixel is the mean of a shrink x shrink block: nearest-pixel scaling would break the
// thin strokes of the text apart.
Surface BoxShrink(SDL_Surface& in, int shrink) {
    // Expects RGBA32 input and a shrink of at least 1. Division rounds down, so leftover columns
    // and rows are dropped: 1000 pixels shrunk by 3 give 333, and the last column is not read.
    const int w = in.w / shrink, h = in.h / shrink;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    const int area = shrink * shrink;
    for (int y = 0; y < h; ++y) {
        auto* dst = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy) {
                const auto* src = static_cast<const Uint8*>(in.pixels) +
                                  (y * shrink + dy) * in.pitch + x * shrink * 4;
                for (int dx = 0; dx < shrink * 4; ++dx)
                    sum[dx % 4] += src[dx];
            }
            for (int c = 0; c < 4; ++c)
                dst[x * 4 + c] = static_cast<Uint8>(sum[c] / area);
        }
    }
    return out;
}

// Takes 0xRRGGBB; each cast keeps the low 8 bits, so 0x112233 gives 0x11, 0x22, 0x33.
SDL_Color Sdl(uint32_t rgb) {
    return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
            255};
}

void Fill(SDL_Surface& sheet, SDL_Rect r, uint32_t rgb) {
    const SDL_Color c = Sdl(rgb);
    SDL_FillRect(&sheet, &r, SDL_MapRGBA(sheet.format, c.r, c.g, c.b, 255));
}

// Draws `text` centred on `centreX` with its top at `top`.
void Print(SDL_Surface& sheet, TTF_Font& font, const std::string& text, uint32_t rgb, int centreX,
           int top) {
    Surface line(TTF_RenderUTF8_Blended(&font, text.c_str(), Sdl(rgb)));
    // Text that cannot be rendered is skipped, and the sheet is still made.
    if (!line) return;
    SDL_Rect at{centreX - line->w / 2, top, line->w, line->h};
    SDL_BlitSurface(line.get(), nullptr, &sheet, &at);
}

}  // namespace

bool Compact(const std::string& path) {
    Surface image = LoadRgba(path);
    return image && SaveOpaque(*image, path);
}

bool Shrink(const std::string& path, int shrink) {
    Surface image = LoadRgba(path);
    // The shrink test must come before BoxShrink, which divides by it.
    if (!image || shrink < 1) return false;
    Surface small = BoxShrink(*image, shrink);
    return small && SaveOpaque(*small, path);
}

bool ComposeContactSheet(const std::vector<Thumbnail>& shots, const std::string& title, int columns,
                         int shrink, const std::string& out) {
    // An empty list would leave no thumbs[0] to size the grid, and zero columns or shrink would
    // divide by zero.
    if (shots.empty() || columns < 1 || shrink < 1) return false;
    std::vector<Surface> thumbs;
    for (const Thumbnail& shot : shots) {
        Surface full = LoadRgba(shot.file);
        if (!full) return false;
        thumbs.push_back(BoxShrink(*full, shrink));
        if (!thumbs.back()) return false;
    }
    if (TTF_Init() != 0) return false;
    bool ok = false;
    {
        // The inner block closes both fonts before TTF_Quit, which must not run while they are
        // open.
        const std::string bold = tw::Font::FontDirectory() + "/DejaVuSans-Bold.ttf";
        FontHandle captionFont(TTF_OpenFont(bold.c_str(), 22));
        FontHandle titleFont(TTF_OpenFont(bold.c_str(), 34));
        if (captionFont && titleFont) {
            constexpr int kMargin = 24, kGap = 24, kCaption = 40, kTitle = 80, kFrame = 3;
            // The first thumbnail sets the cell size, so shots should share one size; the blit
            // does not scale.
            const int thumbW = thumbs[0]->w, thumbH = thumbs[0]->h;
            // Rounds up: 9 shots in 4 columns make (9 + 3) / 4 = 3 rows.
            const int rows = (static_cast<int>(thumbs.size()) + columns - 1) / columns;
            const int cellW = thumbW + kGap, cellH = thumbH + kCaption + kGap;
            // Each cell includes a trailing gap, so the last one is taken off: four 504-wide
            // thumbnails need 48 + 4 * 528 - 24 = 2136 pixels.
            Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, 2 * kMargin + columns * cellW - kGap,
                                                         kTitle + kMargin + rows * cellH - kGap, 32,
                                                         SDL_PIXELFORMAT_RGBA32));
            if (sheet) {
                Fill(*sheet, {0, 0, sheet->w, sheet->h}, Palette::kNight);
                Print(*sheet, *titleFont, title, Palette::kGold, sheet->w / 2, 20);
                for (size_t i = 0; i < thumbs.size(); ++i) {
                    const int col = static_cast<int>(i) % columns;
                    const int row = static_cast<int>(i) / columns;
                    const int x = kMargin + col * cellW, y = kTitle + row * cellH;
                    // Painted before the thumbnail, which covers all but a 3-pixel border.
                    Fill(*sheet, {x - kFrame, y - kFrame, thumbW + 2 * kFrame, thumbH + 2 * kFrame},
                         Palette::kDusk);
                    SDL_Rect at{x, y, thumbW, thumbH};
                    SDL_BlitSurface(thumbs[i].get(), nullptr, sheet.get(), &at);
                    Print(*sheet, *captionFont, shots[i].caption, 0xFFFFFF, x + thumbW / 2,
                          y + thumbH + 6);
                }
                ok = SaveOpaque(*sheet, out);
            }
        }
    }
    TTF_Quit();
    return ok;
}

}  // namespace ShotImages
