/*
 * Supplies a simple screen template for a label that has none. Registration only stores a builder;
 * when the template is instantiated, the builder adds the screen component and Dress draws the
 * title, note and button. A click passes the next scene's name to LoadingBar and opens the loading
 * scene.
 */
#include "game/progression/PlaceholderScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/ScreenDefinition.h"

namespace {

// The menu stand-in turns the menu music on when the menu scene opens on it, as a menu screen
// does.
class PlaceholderMenuScreen : public UI::ScreenDefinition {
public:
    void StartUp() override {
        if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->TurnOnBgMenu();
    }
};

// The click handler keeps its own copy of nextScene, as it runs long after this call has returned.
void Dress(tw::GameObject& root, const std::string& title, const std::string& buttonLabel,
           const std::string& nextScene) {
    TitleArt::Backdrop(root);
    TitleArt::Title(root, title, {0, -200}, 120);
    TitleArt::Label(root, "Note", "coming soon", {0.5f, 0.5f}, {0, 40}, {900, 80}, 44,
                    Palette::FromHex(Palette::kHeroRing));
    tw::Button& go = tw::UiFactory::CreateButton(root, "GoButton", buttonLabel,
                                                 Palette::FromHex(Palette::kGreen), {420, 130});
    auto& rt = *go.gameObject().GetComponent<tw::RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition({0, -120});
    // The way every caller leaves a scene: name the target, then the loading scene.
    go.onClick.AddListener([nextScene] {
        // Must be set before the load: LoadingBar reads this static name when it starts.
        LoadingBar::toSceneName = nextScene;
        tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
    });
}

}  // namespace

void RegisterPlaceholderScreenTemplate(UI::ScreenManager::labels id, std::string_view title,
                                       std::string_view buttonLabel, std::string_view nextScene) {
    const std::string path = UI::ScreenManager::TemplatePath(id);
    // Also the way out on later visits to the menu scene, whose builder calls this every time and
    // then finds the template registered before.
    if (tw::Resources::Load(path)) return;  // the real screen is there
    // The string views are copied into strings because the builder runs later, when the caller's
    // text may be gone.
    tw::Resources::Register(path, [id, name = std::string(title), label = std::string(buttonLabel),
                                   next = std::string(nextScene)](tw::GameObject& root) {
        // The label becomes the screen's ID, so one component class serves whichever label is
        // registered.
        root.AddComponent<PlaceholderMenuScreen>().ID = id;
        Dress(root, name, label, next);
    });
}
