#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace tw {

// SDL_Renderer backend: each batch is one SDL_RenderGeometry call. Either draws into a window
// (hardware accelerated when available) or, offscreen, into a memory surface through SDL's
// software renderer.
// The orientations a window may take (SDL_HINT_ORIENTATIONS): the phone's two landscapes.
inline constexpr const char* kWindowOrientations = "LandscapeLeft LandscapeRight";

class SdlRenderer final : public Renderer {
public:
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    // Opens a resizable, high-DPI aware window (owned by the renderer) and draws into it.
    static std::unique_ptr<SdlRenderer> CreateWindowed(const std::string& title, int width,
                                                       int height, bool vsync);
    ~SdlRenderer() override;
    // The hints every window opens with (CreateWindowed sets them first): touch as touch only,
    // and the phone's two landscapes as the only orientations.
    static void ApplyWindowHints();

    Vec2 outputSize() const override;
    bool SavePng(const std::string& path) override;
    std::optional<Color> ReadPixel(int x, int y) override;
    // Window backend: keep a copy of the next frame before it is shown (screenshots).
    void CaptureNextFrame() { captureNext_ = true; }
    bool offscreen() const { return surface_ != nullptr; }
    void ReleaseTextures() override;
    // Textures made from atlas pages so far (each page once, and again after ReleaseTextures).
    int texturesMade() const { return texturesMade_; }
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }

protected:
    void Clear(Color c) override;
    void Submit(const AtlasPage* page, const std::vector<DrawVertex>& vertices,
                const std::vector<int>& indices) override;
    void Present() override;

private:
    SdlRenderer() = default;
    SDL_Texture* TextureFor(const AtlasPage& page);
    SDL_Window* window_ = nullptr;
    bool ownsVideo_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // offscreen target
    SDL_Surface* captured_ = nullptr;  // window: last captured frame
    bool captureNext_ = false;
    int texturesMade_ = 0;
    struct PageTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
    };
    std::unordered_map<uint64_t, PageTexture> textures_;
};

}  // namespace tw
