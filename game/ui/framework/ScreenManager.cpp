#include "game/ui/framework/ScreenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BeingDestroyed.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/UiTemplates.h"

namespace UI {

std::string_view ScreenManager::LabelName(labels id) {
    switch (id) {
        case labels::MainMenuScreen:
            return "MainMenuScreen";
        case labels::HeroScreen:
            return "HeroScreen";
        case labels::ShopScreen:
            return "ShopScreen";
        case labels::None:
            return "None";
    }
    return "None";
}

std::string ScreenManager::TemplatePath(labels id) {
    return std::string(kTemplateFolder) + std::string(LabelName(id));
}

void ScreenManager::OnAwake() {
    tw::GameObject* parent = FindTagged(ParentTag);
    parentTransform_ =
        parent ? tw::Ref<tw::Transform>(parent->transform()) : tw::Ref<tw::Transform>();
    loadingScreen_ = tw::Ref<tw::GameObject>(FindTagged(LoadingScreentTag));
}

void ScreenManager::OnEnable() {
    // A copy on its way out must not answer scene loads as well.
    if (!IsRegisteredInstance() || subscribed_) return;
    sceneLoadedToken_ =
        tw::SceneManager::AddSceneLoaded([this](tw::Scene& s) { OnSceneLoadedFunc(s); });
    subscribed_ = true;
}

void ScreenManager::OnDisable() {
    if (!subscribed_) return;
    tw::SceneManager::RemoveSceneLoaded(sceneLoadedToken_);
    subscribed_ = false;
}

void ScreenManager::OnSceneLoadedFunc(tw::Scene& scene) {
    if (scene.name() != kMenuSceneName) return;
    DestroyChildren(parentTransform());
    if (FirstScreen == labels::None) return;
    // The screens of an earlier menu scene went with it.
    screensList_.clear();
    SetScreen(FirstScreen, false);
    if (ScreenDefinition* first = GetScreenDefinition(FirstScreen)) {
        first->StartUp();
        first->SetIsCompleted(true);
    }
}

void ScreenManager::SetScreen(labels _screenId, bool /*isHeroCanvas*/) {
    ScreenDefinition* screen = GetScreenDefinition(_screenId);
    if (!screen) {
        const tw::Template* tpl =
            _screenId == labels::None ? nullptr : tw::Resources::Load(TemplatePath(_screenId));
        if (!tpl) {
            tw::Log::Error("Tên object phải trùng với ID!");
            return;
        }
        tw::Transform* parent = parentTransform();
        tw::GameObject& go = InstantiateUi(*tpl, parent);
        if (auto* rt = RectOf(go)) {
            auto* parentRect = parent ? dynamic_cast<tw::RectTransform*>(parent) : nullptr;
            if (parentRect) rt->SetSize(parentRect->size());
        }
        go.transform().SetLocalPosition({0, 0});
        screen = go.GetComponent<ScreenDefinition>();
        if (!screen) {
            // A template without the screen's component cannot be shown; drop it whole.
            tw::Log::Error("Screen template " + TemplatePath(_screenId) +
                           " has no ScreenDefinition");
            tw::Destroy(go);
            return;
        }
        screensList_.emplace_back(*screen);
    }
    screen->OnActive();
}

ScreenDefinition* ScreenManager::GetScreenDefinition(labels _id) {
    PruneDestroyed();
    for (auto& ref : screensList_)
        if (ScreenDefinition* s = ref.Get(); s && s->ID == _id) return s;
    return nullptr;
}

void ScreenManager::SwitchScreen(ScreenDefinition& _screen) {
    ScreenDefinition* previous = currentScreen();
    // Re-showing the current screen must not hide it again.
    if (previous && previous != &_screen) previous->OnDeactive();
    currentScreen_ = tw::Ref<ScreenDefinition>(_screen);
}

void ScreenManager::DestroyChildren(tw::Transform* parent) {
    if (!parent) return;
    for (const auto& child : parent->gameObject().children())
        tw::Destroy(*child);
}

ScreenDefinition* ScreenManager::currentScreen() const {
    ScreenDefinition* s = currentScreen_.Get();
    return s && !IsBeingDestroyed(*s) ? s : nullptr;
}

std::vector<ScreenDefinition*> ScreenManager::screensList() const {
    std::vector<ScreenDefinition*> out;
    for (auto& ref : screensList_)
        if (ScreenDefinition* s = ref.Get(); s && !IsBeingDestroyed(*s)) out.push_back(s);
    return out;
}

void ScreenManager::PruneDestroyed() {
    // Screens left from an earlier menu scene (or under a parent being cleared) are gone.
    std::erase_if(screensList_, [](const tw::Ref<ScreenDefinition>& r) {
        return !r.Get() || IsBeingDestroyed(*r.Get());
    });
}

}  // namespace UI
