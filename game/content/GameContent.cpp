#include "game/content/GameContent.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/MainGameplayScene.h"
#include "game/content/StartupScene.h"
#include "game/hud/GameplayUI.h"
#include "game/progression/EndGamePopupView.h"
#include "game/progression/LoadingScene.h"
#include "game/rewards/RewardPopupTemplates.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/framework/UiRoots.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/HeroScreenLayout.h"
#include "game/ui/menus/HeroUI.h"
#include "game/ui/menus/MainMenuLayout.h"
#include "game/ui/menus/ShopScreenLayout.h"
#include "game/ui/menus/SmallPopupTemplates.h"

namespace {

// What follows a match: the unlock-hero popup after a try-out, else the end-of-match popup with
// the result.
// `args` is kept by the match that calls this, so the end of a match builds no list.
void OpenMatchResult(bool isWin, bool tryOut, std::vector<std::any>& args) {
    UI::PopupManager& popups = UI::PopupManager::Instance();
    if (tryOut) {
        if (UI::PopupDefinition* popup = popups.SetPopup(UI::PopupManager::labels::UnlockHeroPopup))
            popup->SetIsCompleted(true);
        return;
    }
    if (UI::PopupDefinition* popup = popups.SetPopup(UI::PopupManager::labels::EndGamePopup)) {
        args.assign(1, std::any(isWin));
        popup->LoadData(args);
        popup->SetIsCompleted(true);
    }
}

void PrepareMatchResult(bool tryOut) {
    if (UI::PopupManager* popups = UI::PopupManager::InstanceIfExists())
        popups->Prepare(tryOut ? UI::PopupManager::labels::UnlockHeroPopup
                               : UI::PopupManager::labels::EndGamePopup);
}

void RegisterScreen(UI::ScreenManager::labels label, tw::TemplateBuilder build) {
    tw::Resources::Register(UI::ScreenManager::TemplatePath(label), std::move(build));
}

}  // namespace

void RegisterGameContent(const GameStartSettings& settings) {
    // Popups. The end of a match can open over the match and, in tests and tools, over the menu.
    UI::RegisterSmallPopupTemplates();
    UI::RegisterRewardPopupTemplates();
    RegisterEndGamePopupTemplate();

    // The menu's screens, and the heroes' models they show.
    UI::RegisterHeroUITemplates();
    RegisterScreen(UI::ScreenManager::labels::MainMenuScreen, UI::BuildMainMenuScreen);
    RegisterScreen(UI::ScreenManager::labels::HeroScreen, UI::BuildHeroScreen);
    tw::Resources::Register(UI::HeroScreen::kSlotTemplate, UI::BuildHeroSlot);
    RegisterScreen(UI::ScreenManager::labels::ShopScreen, UI::BuildShopScreen);

    // Scenes.
    tw::SceneManager::Register(std::string(kStartupSceneName),
                               [settings](tw::Scene&) { BuildStartupScene(settings); });
    tw::SceneManager::Register(std::string(kLoadingSceneName),
                               [](tw::Scene&) { BuildLoadingScene(); });
    // The screen manager opens its first screen in the menu's roots.
    tw::SceneManager::Register(std::string(kMainMenuSceneName),
                               [](tw::Scene& scene) { UI::BuildUiRoots(scene); });
    tw::SceneManager::Register(std::string(kMainGameplaySceneName), [](tw::Scene& scene) {
        GameplayManager& match = MainGameplayScene::Build(scene);
        match.openResult = [args = std::make_shared<std::vector<std::any>>(1)](
                               bool isWin, bool tryOut) { OpenMatchResult(isWin, tryOut, *args); };
        match.prepareResult = PrepareMatchResult;
        UI::BuildUiRoots(scene);
        // The HUD builds its own skill buttons.
        GameplayUI::Create();
    });
}
