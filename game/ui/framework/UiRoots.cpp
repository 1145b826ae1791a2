#include "game/ui/framework/UiRoots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/framework/LoadingSpinner.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenManager.h"

namespace UI {

namespace {

// Every screen and popup is built under one of these, so each one lays out inside the safe area
// the platform reports (clear of the camera cut-out), as the match's HUD does; their full-screen
// backdrops reach back out to the edges (SafeAreaFitter::Mode::Bleed).
tw::GameObject& Parent(tw::GameObject& canvas, const char* name) {
    tw::GameObject& g = tw::UiFactory::CreateNode(canvas, name);
    g.SetTag(name);
    tw::UiFactory::RectOf(g).Stretch();
    g.AddComponent<tw::SafeAreaFitter>();
    return g;
}
}  // namespace

UiRoots BuildUiRoots(tw::Scene& scene) {
    UiRoots roots;
    tw::GameObject& screens =
        tw::UiFactory::CreateCanvas("ScreenCanvas", kScreenCanvasOrder, kReference);
    roots.screenCanvas = &screens;
    roots.screenParent = &Parent(screens, "ScreenParent");
    // Later siblings draw on top: the indicator covers the screens.
    roots.loadingScreen = &BuildLoadingIndicator(screens, "LoadingScreen", "LoadingScreen");

    tw::GameObject& popups =
        tw::UiFactory::CreateCanvas("PopupCanvas", kPopupCanvasOrder, kReference);
    roots.popupCanvas = &popups;
    roots.popupParent = &Parent(popups, "PopupParent");
    roots.loadingPopup = &BuildLoadingIndicator(popups, "LoadingPopup", "LoadingPopup");

    // The copies wake with the scene: the first one becomes the manager, later ones make the
    // living manager re-bind and then remove themselves.
    if (scene.name() == ScreenManager::kMenuSceneName)
        tw::GameObject::Create("ScreenManager").AddComponent<ScreenManager>();
    tw::GameObject::Create("PopupManager").AddComponent<PopupManager>();
    return roots;
}

}  // namespace UI
