#include "game/ui/menus/MenuScreens.h"

#include "engine/core/Resources.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/HeroUI.h"
#include "game/ui/menus/MainMenuLayout.h"

namespace MenuScreens {

void Register() {
    UI::RegisterHeroUITemplates();
    tw::Resources::Register(
        UI::ScreenManager::TemplatePath(UI::ScreenManager::labels::MainMenuScreen),
        UI::BuildMainMenuScreen);
}

}  // namespace MenuScreens
