#pragma once

#include "engine/core/Math.h"
#include "game/art/CanvasReference.h"

namespace tw {
class GameObject;
class Scene;
}  // namespace tw

namespace UI {

// Sort orders of the two UI canvases: the match HUD and any scene UI go between them, the ad and
// store overlays (1000) above.
inline constexpr int kScreenCanvasOrder = 0;
inline constexpr int kPopupCanvasOrder = 100;

struct UiRoots {
    tw::GameObject* screenCanvas = nullptr;
    tw::GameObject* screenParent = nullptr;   // tagged "ScreenParent"
    tw::GameObject* loadingScreen = nullptr;  // tagged "LoadingScreen", built off
    tw::GameObject* popupCanvas = nullptr;
    tw::GameObject* popupParent = nullptr;   // tagged "PopupParent"
    tw::GameObject* loadingPopup = nullptr;  // tagged "LoadingPopup", built off
};

// Called by the "MainMenu" and "MainGameplay" scene builders: the screen canvas with the screen
// parent and its loading indicator, the popup canvas above it with the popup parent and its
// indicator, and the managers' copies that make them bind to this scene (the screen manager's
// only in "MainMenu": the match leaves it alone).
UiRoots BuildUiRoots(tw::Scene& scene);

}  // namespace UI
