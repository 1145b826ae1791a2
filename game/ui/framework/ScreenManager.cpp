/*
 * Opens the menu's screens by label and tracks which one is showing. A load of the menu scene
 * clears the screen parent and goes through SetScreen, which reuses a live screen or builds one
 * from its template and then starts its OnActive. SetScreen never changes currentScreen_; that
 * happens in SwitchScreen, which a screen calls once it completes. The parent and the indicator
 * are looked up by tag in OnAwake, so that must have run for the scene before a screen is placed
 * in it.
 */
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
    // Reached only for a value outside the enumerators.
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
    if (!IsRegisteredInstance()) return;
    sceneLoaded_.Subscribe([this](tw::Scene& s) { OnSceneLoadedFunc(s); });
}

void ScreenManager::OnDisable() {
    sceneLoaded_.Unsubscribe();
}

void ScreenManager::OnSceneLoadedFunc(tw::Scene& scene) {
    if (scene.name() != kMenuSceneName) return;
    // The children go at the end of the frame, so they still exist while the new first screen is
    // being made beside them.
    DestroyChildren(parentTransform());
    if (FirstScreen == labels::None) return;
    // The screens of an earlier menu scene went with it.
    screensList_.clear();
    SetScreen(FirstScreen, false);
    // Looked up again because SetScreen returns nothing and may have failed to make the screen.
    if (ScreenDefinition* first = GetScreenDefinition(FirstScreen)) {
        first->StartUp();
        first->SetIsCompleted(true);
    }
}

void ScreenManager::SetScreen(labels _screenId, bool /*isHeroCanvas*/) {
    ScreenDefinition* screen = GetScreenDefinition(_screenId);
    if (!screen) {
        // None is filtered out here, so no template is ever requested under the name "None".
        const tw::Template* tpl =
            _screenId == labels::None ? nullptr : tw::Resources::Load(TemplatePath(_screenId));
        if (!tpl) {
            tw::Log::Error("Tên object phải trùng với ID!");
            return;
        }
        tw::Transform* parent = parentTransform();
        screen = InstantiateDefinition<ScreenDefinition>(
            *tpl, parent, "Screen", TemplatePath(_screenId), "ScreenDefinition");
        if (!screen) return;
        // The size is copied only when both parent and screen have rectangles; otherwise the
        // screen keeps the size its builder gave it.
        auto* parentRect = parent ? dynamic_cast<tw::RectTransform*>(parent) : nullptr;
        if (auto* rt = RectOf(screen->gameObject()); rt && parentRect)
            rt->SetSize(parentRect->size());
        screensList_.emplace_back(*screen);
    }
    // Runs for a reused screen as well as a new one, so both pass through the same staged
    // transition.
    screen->OnActive();
}

ScreenDefinition* ScreenManager::GetScreenDefinition(labels _id) {
    // Screens left from an earlier menu scene (or under a parent being cleared) are gone.
    EraseGone(screensList_);
    for (auto& ref : screensList_)
        if (ScreenDefinition* s = ref.Get(); s && s->ID == _id) return s;
    return nullptr;
}

void ScreenManager::SwitchScreen(ScreenDefinition& _screen) {
    // Read before currentScreen_ is overwritten below, or the screen to hide would be lost.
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
    // A screen already marked for destruction counts as none, so SwitchScreen does not call
    // OnDeactive on it.
    return s && !IsBeingDestroyed(*s) ? s : nullptr;
}

std::vector<ScreenDefinition*> ScreenManager::screensList() const {
    return LiveOf(screensList_);
}

}  // namespace UI
