/*
 * Turns a popup's name into its label and opens that popup over the menu. The request rides on an
 * object that survives scene loads; its Update waits until the manager is ready and the menu is
 * the active scene, then tries once and destroys its object.
 */
#include "app/PopupPreview.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ui/framework/PopupDefinition.h"

namespace {

class PopupPreview : public tw::Behaviour {
public:
    UI::PopupManager::labels label = UI::PopupManager::labels::None;

    void Update() override {
        UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
        if (!popups || !popups->ready()) return;
        if (tw::SceneManager::GetActiveScene().name() != UI::PopupManager::kMenuSceneName) return;
        if (UI::PopupDefinition* p = popups->SetPopup(label)) {
            p->SetIsCompleted(true);
            tw::Log::Info("Popup preview: " + std::string(UI::PopupManager::LabelName(label)));
        }
        // Reached even when SetPopup returns null, so a label that yields no popup is not retried
        // every frame.
        tw::Destroy(gameObject());
    }
};

}  // namespace

std::optional<UI::PopupManager::labels> PopupLabelNamed(std::string_view name) {
    for (UI::PopupManager::labels id : UI::PopupManager::kAllLabels)
        if (UI::PopupManager::LabelName(id) == name) return id;
    return std::nullopt;
}

void OpenPopupInMenu(UI::PopupManager::labels label) {
    tw::GameObject& go = tw::GameObject::Create("PopupPreview");
    tw::DontDestroyOnLoad(go);
    go.AddComponent<PopupPreview>().label = label;
}
