/*
 * Builds each frame by walking the loaded scenes into lists, sorting them and drawing them through
 * the renderer. Collect gathers drawables and canvases; Render draws the sorted drawables once for
 * each active camera in depth order, then the canvases once over the result. The display report is
 * kept here too: a new source is read at once, and a display change arms a countdown that Render
 * uses up with one read per frame. The Screen functions find this state through the current engine
 * and fall back to fixed values without it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/FixedDisplay.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteAtlas.h"

namespace tw {

Vec2 Screen::size() {
    if (RenderSystem* r = RenderSystem::Find()) return r->screenSize();
    return {1280, 720};
}

ScreenInsets Screen::safeInsets() {
    if (RenderSystem* r = RenderSystem::Find()) return r->safeInsets();
    return {};
}

float Screen::density() {
    if (RenderSystem* r = RenderSystem::Find()) return r->density();
    return 1;
}

// A 2000 x 1000 screen with insets of 80 left, 40 right and 20 at the bottom gives x 80, y 0,
// width 1880 and height 980.
Rect Screen::safeArea() {
    const Vec2 s = size();
    const ScreenInsets i = safeInsets();
    return {i.left, i.top, s.x - i.left - i.right, s.y - i.top - i.bottom};
}

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetDisplaySource(std::unique_ptr<DisplaySource> source) {
    displaySource_ = std::move(source);
    display_ = displaySource_ ? displaySource_->Read() : DisplayReport{};
    // Drops re-reads that were still pending for the previous source.
    displayReadsLeft_ = 0;
}

void RenderSystem::SetSafeInsets(ScreenInsets insets) {
    // The current density goes into the new report before SetDisplaySource overwrites display_.
    SetDisplaySource(std::make_unique<FixedDisplay>(DisplayReport{insets, display_.density}));
}

void RenderSystem::DisplayChanged() {
    // Restarts the countdown instead of adding to it, so a second change while it runs gets the
    // full number of frames again.
    if (displaySource_) displayReadsLeft_ = kDisplaySettleFrames;
}

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

// Walks depth first, parents before children, composing each local pose onto its parent's. An
// inactive object ends the walk for its whole subtree.
void RenderSystem::Collect(GameObject& g, const Affine& parent) {
    if (!g.activeInHierarchy()) return;
    Affine world = parent * Affine::Local(g.transform());
    const uint8_t traits = g.componentTraits();
    // The object's combined trait bits spare a scan of components that cannot match. The static
    // casts below rely on each component's own bits being right.
    if (traits & kTraitCanvas) {
        for (auto& c : g.components()) {
            if (!(c->traits() & kTraitCanvas)) continue;
            auto* canvas = static_cast<CanvasBase*>(c.get());
            // A canvas draws its own subtree over the world.
            if (canvas->isActiveAndEnabled()) {
                // Returning here keeps the canvas object's drawables and children out of the world
                // list. With a disabled canvas the walk goes on and collects them as world
                // objects.
                canvases_.push_back(canvas);
                return;
            }
        }
    }
    if (traits & kTraitDrawable) {
        for (auto& c : g.components()) {
            if (!(c->traits() & kTraitDrawable)) continue;
            auto* d = static_cast<Drawable*>(c.get());
            if (d->enabled())
                items_.push_back({d, world, d->sortingLayer(), d->sortingOrder(),
                                  static_cast<int>(items_.size()), g.layer()});
        }
    }
    for (size_t i = 0; i < g.children().size(); ++i)
        Collect(*g.children()[i], world);
}

void RenderSystem::OnSceneLoaded(Scene&) {
    // The first scene (start-up) paints lazily. Every later load paints what is waiting in the
    // frame that loads it, and what its objects make as they wake and start (a match's effects)
    // at the next draw, so that nothing is painted on its first draw in the middle of play.
    if (scenesLoaded_++ == 0) return;
    PaintWaiting();
    paintWaiting_ = true;
}

void RenderSystem::PaintWaiting() {
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    while (atlas.PaintNextWaiting()) {
    }
}

void RenderSystem::Render() {
    if (paintWaiting_) {
        paintWaiting_ = false;
        PaintWaiting();
    }
    // Read before this frame's canvases draw; the HUD lays out by the new insets from the next.
    if (displayReadsLeft_ > 0 && displaySource_) {
        --displayReadsLeft_;
        display_ = displaySource_->Read();
    }
    // The lists hold raw pointers, so they are rebuilt from the scenes every frame; clearing keeps
    // their capacity.
    items_.clear();
    canvases_.clear();
    ForEachLoadedRoot([&](GameObject& root) {
        Collect(root, Affine{});
        return true;
    });
    // Ties keep the walk's order (the index breaks them): stable without a sort buffer.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    std::vector<Camera*>& cams = cameras_;
    cams.clear();
    // A camera reference can come back null, so each is resolved and checked before use.
    for (const Ref<Camera>& ref : Camera::allCameras())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) cams.push_back(c);
    InsertionSort(cams.begin(), cams.end(),
                  [](Camera* a, Camera* b) { return a->depth() < b->depth(); });

    const Vec2 screen = renderer_->outputSize();
    // The camera with the lowest depth sets the background. Without cameras the frame clears to
    // black and the canvases still draw.
    renderer_->BeginFrame(cams.empty() ? Color::Black() : cams.front()->backgroundColor());
    for (Camera* cam : cams) {
        const Affine view = cam->WorldToScreen(screen);
        const uint32_t mask = cam->cullingMask();
        for (const Item& it : items_) {
            // The mask has bits for layers 0 to 31. A layer outside that range is drawn by every
            // camera, and the range test also keeps the shift valid. A mask of 5 draws layers 0
            // and 2 and skips 1.
            if (it.objectLayer >= 0 && it.objectLayer < 32 && !(mask & (1u << it.objectLayer)))
                continue;
            it.drawable->Draw(*renderer_, view * it.world, 1.f);
        }
    }
    InsertionSort(canvases_.begin(), canvases_.end(),
                  [](CanvasBase* a, CanvasBase* b) { return a->sortOrder() < b->sortOrder(); });
    for (CanvasBase* c : canvases_)
        c->DrawCanvas(*renderer_, screen);
    // A clip lasts until it is replaced, so one left by the last canvas is removed here.
    renderer_->SetClip(std::nullopt);
    renderer_->EndFrame();
    ++frames_;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    // The capture must be requested before Render, because Present is where the copy is taken.
    if (auto* sdl = dynamic_cast<SdlRenderer*>(renderer_.get()); sdl && !sdl->offscreen()) {
        sdl->CaptureNextFrame();
        Render();
    }
    // An offscreen renderer that has drawn nothing yet gets a first frame to save. In the window
    // case Render has already raised the count.
    if (frames_ == 0) Render();
    if (!renderer_->SavePng(path)) {
        Log::Error("Screenshot not saved: " + path);
        return false;
    }
    Log::Info("Screenshot saved: " + path);
    return true;
}

}  // namespace tw
