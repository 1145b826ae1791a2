#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Affine.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/DisplaySource.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace tw {

class GameObject;
class Drawable;
class CanvasBase;
class Camera;

// Phase 8: every camera draws the world's drawables by sorting layer and order, then the canvases
// are drawn over them by sort order. Counts draw calls and triangles per frame.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    Vec2 screenSize() const { return renderer_->outputSize(); }
    const FrameStats& lastFrame() const { return renderer_->stats(); }
    // The screen's cut-outs and rounded corners and its pixels per dp, as the display source
    // reports them (none and 1 on desktop; a fake in tests plays a phone).
    ScreenInsets safeInsets() const { return display_.insets; }
    float density() const { return display_.density; }
    // Reads the source at once and again whenever the display changes; null: a plain desktop
    // screen.
    void SetDisplaySource(std::unique_ptr<DisplaySource> source);
    // A fixed report with these insets and the current density.
    void SetSafeInsets(ScreenInsets insets);
    // The screen turned, changed size or came back from the background (the window system calls
    // this): the source is read again on each of the next kDisplaySettleFrames frames, as a phone
    // hands the new cut-outs over a few frames after it reports the turn.
    void DisplayChanged();
    static constexpr int kDisplaySettleFrames = 30;

    // Builds and submits one frame now (the frame loop calls this in phase 8).
    void Render() override;
    // Every scene after the app's first paints, as it loads, the sprites still waiting to be
    // painted when first drawn: a scene load may take its time, and the frames after it then
    // draw without painting. The first scene's first frame is the one the player waits for, so
    // its sprites are painted as they are drawn (or by screens with time to spare).
    void OnSceneLoaded(Scene& scene) override;
    // Saves the last frame as PNG; a window renderer draws the current state once more to read
    // it back. Logs "Screenshot saved: PATH".
    bool SaveScreenshot(const std::string& path);

    // The installed render system's screen size, or 1280 x 720 when none is installed.
    static RenderSystem* Find();

private:
    struct Item {
        Drawable* drawable;
        Affine world;
        int layer, order, index, objectLayer;
    };
    void Collect(GameObject& g, const Affine& parent);
    static void PaintWaiting();
    std::unique_ptr<Renderer> renderer_;
    int scenesLoaded_ = 0;
    bool paintWaiting_ = false;  // a scene loaded: paint every waiting sprite at the next draw
    std::vector<Item> items_;
    std::vector<CanvasBase*> canvases_;
    std::vector<Camera*> cameras_;  // kept across frames: cleared, not freed
    int frames_ = 0;
    std::unique_ptr<DisplaySource> displaySource_;
    DisplayReport display_;
    int displayReadsLeft_ = 0;
};

}  // namespace tw
