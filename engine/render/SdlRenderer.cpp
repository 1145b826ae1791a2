/*
 * Carries the base class's triangle batches to SDL, either into a memory surface through the
 * software renderer or into a window. A factory sets up one of the two targets, and the presence
 * of surface_ tells the other methods which it is. Submit looks up each batch's texture in a cache
 * keyed by page uid, which uploads pixels on first use and again when the page's version moves.
 * Pixel reads come from the surface, or for a window from the copy Present makes when a capture
 * was requested.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

#include "engine/core/Log.h"

namespace tw {

// Submit hands DrawVertex arrays to SDL through a reinterpret_cast, so a change to either layout
// has to stop the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    // Owned from the start, so each early return below runs the destructor, which frees whatever
    // was already made.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which ReadPixel
    // depends on.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->surface_) {
        Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    // Batches without a texture blend by the renderer's own mode; textures get theirs in
    // TextureFor.
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

void SdlRenderer::ApplyWindowHints() {
    // Touches come as touches only, not as a second, synthetic mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Landscape only, either way up, as the manifest says (sensorLandscape): a resizable window
    // would otherwise let SDL's activity ask Android for portrait too.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, kWindowOrientations);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindowed(const std::string& title, int width,
                                                         int height, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Video failed: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // Set as soon as the video subsystem is up, so that a failure further down still shuts it
    // again.
    r->ownsVideo_ = true;
    // The hints go in before the window is created, so that they already hold when SDL sets it up.
    ApplyWindowHints();
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Error(std::string("Window failed: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
    // Without an accelerated renderer the software one is tried, and the vsync request is dropped
    // with the other flags.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error(std::string("Renderer failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

// Textures go before the renderer that made them, and the renderer before the window or surface it
// draws to. The null checks let a half-built object from a failed factory be destroyed too.
SdlRenderer::~SdlRenderer() {
    for (auto& [uid, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (captured_) SDL_FreeSurface(captured_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (surface_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    // A high-DPI window can have more pixels than its nominal size, so the renderer is asked for
    // its real output.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::ReleaseTextures() {
    for (auto& [uid, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    // With the entries gone, TextureFor takes its creation path again and uploads whole pages.
    textures_.clear();
}

SDL_Texture* SdlRenderer::TextureFor(const AtlasPage& page) {
    // Inserts an empty entry for a new page. If creation fails the entry stays null, and the next
    // batch from that page tries again.
    PageTexture& t = textures_[page.uid()];
    if (!t.texture) {
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      page.width(), page.height());
        if (!t.texture) {
            Log::Error(std::string("Texture failed: ") + SDL_GetError());
            return nullptr;
        }
        ++texturesMade_;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t.texture, nullptr, page.pixels(), page.width() * 4);
        // The whole page has just been uploaded, so the pending dirty rectangle is taken and
        // discarded; otherwise a later update would send that area again.
        page.TakeDirty();
        t.version = page.version();
    } else if (t.version != page.version()) {
        PixelRect d = page.TakeDirty();
        // The version moved but no rectangle says where, so the whole page is sent.
        if (d.w == 0) d = {0, 0, page.width(), page.height()};
        SDL_Rect r{d.x, d.y, d.w, d.h};
        // The source pointer starts at the rectangle's first pixel while the pitch stays that of
        // the full page. On a page 1024 wide, a rectangle at x 10, y 2 starts 2058 pixels in, and
        // its rows are 4096 bytes apart.
        SDL_UpdateTexture(t.texture, &r,
                          page.pixels() + static_cast<size_t>(d.y) * page.width() + d.x,
                          page.width() * 4);
        t.version = page.version();
    }
    return t.texture;
}

// The colour's alpha is ignored: the background is always written opaque.
void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(Mathf::Clamp01(c.r) * 255),
                           static_cast<Uint8>(Mathf::Clamp01(c.g) * 255),
                           static_cast<Uint8>(Mathf::Clamp01(c.b) * 255), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::Submit(const AtlasPage* page, const std::vector<DrawVertex>& v,
                         const std::vector<int>& idx) {
    SDL_Texture* tex = page ? TextureFor(*page) : nullptr;
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(v.data()),
                       static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::Present() {
    if (surface_) {
        // SDL queues its drawing commands; flushing runs them, so the surface holds the finished
        // frame before SavePng or ReadPixel looks at it.
        SDL_RenderFlush(renderer_);
        return;
    }
    // Read back before SDL_RenderPresent, since the back buffer's contents are not defined
    // afterwards. The flag is cleared, so one request copies one frame.
    if (captureNext_) {
        captureNext_ = false;
        Vec2 size = outputSize();
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        // The copy is reused between captures and made again when the output size has changed.
        if (!captured_ || captured_->w != w || captured_->h != h) {
            if (captured_) SDL_FreeSurface(captured_);
            captured_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        }
        if (captured_)
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_->pixels,
                                 captured_->pitch);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::SavePng(const std::string& path) {
    SDL_Surface* s = surface_ ? surface_ : captured_;
    // A window has no pixels to save until a frame has been captured.
    if (!s) return false;
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("Screenshot failed: " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<Color> SdlRenderer::ReadPixel(int x, int y) {
    SDL_Surface* s = surface_ ? surface_ : captured_;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
    // Rows are stepped by the surface's pitch, which may be wider than the pixels in it, and
    // columns by 4 bytes: with a pitch of 400, pixel (3, 2) starts at byte 812.
    const Uint8* p =
        static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
    return Color::RGBA(p[0], p[1], p[2], p[3]);
}

}  // namespace tw
