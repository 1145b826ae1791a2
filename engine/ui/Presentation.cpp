/*
 * Swaps the engine's window, UI event and render systems for a set built from the settings, and
 * saves the closing screenshot. The old systems are removed first, then the backend is made, and
 * the new systems are added last, so a backend that cannot be made leaves the engine with none of
 * the three. FinishPresentation depends on the RenderSystem added here.
 */
#include "engine/ui/Presentation.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/AndroidDisplay.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WindowSystem.h"
#include "engine/ui/EventSystem.h"

namespace tw {

bool InstallPresentation(Engine& engine, const PresentationSettings& s) {
    // One presentation at a time: a new one replaces what was installed before.
    engine.RemoveSystem<WindowSystem>();
    engine.RemoveSystem<EventSystem>();
    engine.RemoveSystem<RenderSystem>();
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    switch (s.mode) {
        case PresentationMode::Window: {
            auto r = SdlRenderer::CreateWindowed(s.title, s.width, s.height, s.vsync);
            if (!r) return false;
            // Read before the move below, which leaves `r` empty. In the other modes `window`
            // stays null, and that is what keeps a WindowSystem from being added.
            window = r->window();
            renderer = std::move(r);
            break;
        }
        case PresentationMode::Offscreen: {
            auto r = SdlRenderer::CreateOffscreen(s.width, s.height);
            if (!r) return false;
            renderer = std::move(r);
            break;
        }
        case PresentationMode::Null:
            renderer = std::make_unique<NullRenderer>(
                Vec2{static_cast<float>(s.width), static_cast<float>(s.height)});
            break;
    }
    // Window events first, so the UI sees this frame's input.
    if (window) engine.AddSystem(std::make_unique<WindowSystem>(window));
    engine.AddSystem(std::make_unique<EventSystem>());
    RenderSystem& render = engine.AddSystem(std::make_unique<RenderSystem>(std::move(renderer)));
#ifdef __ANDROID__
    // The phone's own window reports its cut-outs and density.
    if (window) render.SetDisplaySource(MakeAndroidDisplay());
#else
    (void)render;
#endif
    return true;
}

bool FinishPresentation(Engine& engine, const PresentationSettings& s) {
    // No path means no screenshot was asked for, which counts as success; a path without a
    // RenderSystem counts as failure.
    if (s.screenshotPath.empty()) return true;
    RenderSystem* r = engine.GetSystem<RenderSystem>();
    return r && r->SaveScreenshot(s.screenshotPath);
}

}  // namespace tw
