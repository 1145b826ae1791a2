#pragma once
// Where UI objects land on a phone's screen: their rectangles in pixels (y down) after layout, on
// an output size the test chooses, and the banner strip of the local ad network.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace screenrects {

// Plays a phone screen of `size` pixels on the headless renderer.
inline void PlayScreen(tw::TestApp& app, tw::Vec2 size) {
    if (tw::RenderSystem* render = app.engine().GetSystem<tw::RenderSystem>())
        static_cast<tw::NullRenderer&>(render->renderer()).SetOutputSize(size);
}

// The object's rectangle on screen; empty when there is no such UI object.
inline tw::Rect Of(tw::TestApp& app, const std::string& path) {
    tw::GameObject* g = tw::UiTestDriver(app).Find(path);
    if (!g) return {};
    tw::Canvas::UpdateAllLayouts(tw::Screen::size());
    auto* rt = dynamic_cast<tw::RectTransform*>(&g->transform());
    if (!rt) return {};
    tw::Vec2 corners[4];
    rt->GetWorldCorners(corners);
    return tw::Rect::Enclosing(corners);
}

// The banner the local ad network shows along an edge; empty while there is none.
inline tw::Rect Banner(tw::TestApp& app) {
    tw::GameObject* overlay = tw::UiTestDriver(app).Find("ServiceOverlay");
    if (!overlay) return {};
    for (int i = 0; i < overlay->transform().childCount(); ++i) {
        const std::string& name = overlay->transform().GetChild(i)->gameObject().name();
        if (name.rfind("Banner", 0) == 0) return Of(app, "ServiceOverlay/" + name);
    }
    return {};
}

inline bool Overlap(const tw::Rect& a, const tw::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

inline std::string Describe(const tw::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

}  // namespace screenrects
