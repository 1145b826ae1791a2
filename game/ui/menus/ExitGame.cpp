#include "game/ui/menus/ExitGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Services.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"

namespace UI {

ExitGame& ExitGame::Create() {
    tw::GameObject& go = tw::GameObject::Create("ExitGame");
    tw::DontDestroyOnLoad(go);
    return go.AddComponent<ExitGame>();
}

void ExitGame::Update() {
    if (!tw::Input::GetKeyDown(tw::KeyCode::Escape) && !tw::Input::GetKeyDown(tw::KeyCode::Z))
        return;
    // The topmost thing takes the key: a full-screen ad, then a popup, then the screen.
    if (tw::Services* services = tw::Services::Find(); services && services->complete())
        if (services->ads().HandleBack()) return;
    PopupManager* popups = PopupManager::InstanceIfExists();
    if (!popups || !popups->ready()) return;
    const std::string& scene = tw::SceneManager::GetActiveScene().name();
    if (scene == PopupManager::kMatchSceneName) {
        // Whatever is open already (pause, the end of the match) keeps the screen.
        if (!popups->PopupIdStack().empty()) return;
        if (PopupDefinition* pause = popups->SetPopup(PopupManager::labels::PausePopup))
            pause->SetIsCompleted(true);
        return;
    }
    if (scene != PopupManager::kMenuSceneName) return;
    if (QuillManager* quill = QuillManager::Instance()) quill->ShowPopupExit(nullptr);
    if (PopupDefinition* exit = popups->SetPopup(PopupManager::labels::ExitGameConfirmPopup))
        exit->SetIsCompleted(true);
}

}  // namespace UI
