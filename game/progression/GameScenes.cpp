#include "game/progression/GameScenes.h"

#include "game/ui/framework/UiRoots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/combat/MainGameplayScene.h"
#include "game/progression/EndGamePopupView.h"
#include "game/progression/LoadingScene.h"
#include "game/progression/PlaceholderScreen.h"
#include "game/progression/StartupScene.h"
#include "game/rewards/RewardPopupTemplates.h"
#include "game/ui/menus/SmallPopupTemplates.h"

void RegisterGameScenes(const GameStartSettings& settings) {
    UI::RegisterSmallPopupTemplates();
    UI::RegisterRewardPopupTemplates();
    // The end of a match can open over the match and, in tests and tools, over the menu.
    RegisterEndGamePopupTemplate();
    tw::SceneManager::Register(std::string(kStartupSceneName),
                               [settings](tw::Scene&) { BuildStartupScene(settings); });
    tw::SceneManager::Register(std::string(kLoadingSceneName),
                               [](tw::Scene&) { BuildLoadingScene(); });
    // A stand-in until the menu builds its own scene under this name.
    tw::SceneManager::Register(std::string(kMainMenuSceneName), [](tw::Scene& scene) {
        RegisterPlaceholderScreenTemplate(UI::ScreenManager::labels::MainMenuScreen, "MAIN MENU",
                                          "FIGHT", kMainGameplaySceneName);
        UI::BuildUiRoots(scene);
    });
    tw::SceneManager::Register(std::string(kMainGameplaySceneName),
                               [](tw::Scene& scene) { MainGameplayScene::Build(scene); });
}
