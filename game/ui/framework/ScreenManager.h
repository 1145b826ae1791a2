#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/core/Singleton.h"
#include "game/ui/framework/SceneLoadedSubscription.h"

namespace UI {

class ScreenDefinition;

// Shows one full screen of the menu scene at a time. Each screen is made from its template the
// first time it is asked for and kept for the life of the scene; a switch keeps the new screen on
// but invisible behind the loading indicator until its owner declares it ready (or the wait runs
// out), and only then hides the previous one.
//
// Lives for the whole run. The menu scene holds a copy of it so that, on every visit, OnAwake
// re-binds the manager to that scene's screen parent and loading indicator; the scene-loaded
// handler then opens FirstScreen.
class ScreenManager : public Singleton<ScreenManager> {
public:
    // The screens. A label's name is also the name of its template.
    enum class labels { MainMenuScreen = 0, HeroScreen = 1, ShopScreen = 2, None = -1 };
    static constexpr labels kAllLabels[] = {labels::MainMenuScreen, labels::HeroScreen,
                                            labels::ShopScreen};
    static std::string_view LabelName(labels id);
    static constexpr std::string_view kTemplateFolder = "Prefabs/UI/Screens/";
    static std::string TemplatePath(labels id);
    static constexpr std::string_view kMenuSceneName = "MainMenu";

    // --- settings ---
    // Longest wait for a screen's content, counted in 0.02 s waits (see ScreenDefinition).
    float TimeWait = 2;
    // The screen the next menu visit opens with; written by the screens and popups that decide
    // where that visit begins. None: no screen.
    labels FirstScreen = labels::MainMenuScreen;
    std::string ParentTag = "ScreenParent";
    std::string LoadingScreentTag = "LoadingScreen";

    // Starts showing the screen with that label. isHeroCanvas has no effect.
    void SetScreen(labels _screenId, bool isHeroCanvas = false);
    // The first created screen with that label, if any.
    ScreenDefinition* GetScreenDefinition(labels _id);
    // Hides the current screen (if it still exists) and makes `_screen` current; called by the
    // screens when they complete.
    void SwitchScreen(ScreenDefinition& _screen);
    // The loading indicator of the current menu scene, if it has one.
    tw::GameObject* LoadingScreen() const { return loadingScreen_.Get(); }
    // Destroys every child of `parent` (at the end of the frame); nothing without a parent.
    static void DestroyChildren(tw::Transform* parent);

    ScreenDefinition* currentScreen() const;
    // The live screens of the current menu scene, in creation order.
    std::vector<ScreenDefinition*> screensList() const;
    tw::Transform* parentTransform() const { return parentTransform_.Get(); }

    // Menu scene start: clears the screen parent and opens FirstScreen. Other scenes are ignored.
    void OnSceneLoadedFunc(tw::Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Binds the screen parent and the loading indicator of the scene being loaded.
    void OnAwake() override;

private:
    tw::Ref<tw::GameObject> loadingScreen_;
    tw::Ref<tw::Transform> parentTransform_;
    tw::Ref<ScreenDefinition> currentScreen_;
    std::vector<tw::Ref<ScreenDefinition>> screensList_;
    SceneLoadedSubscription sceneLoaded_;
};

}  // namespace UI
