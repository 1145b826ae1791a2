/*
 * Links template paths to the functions that build the menu screens and the hero slot; the
 * builders are handed over here, not run.
 */
#include "game/ui/menus/MenuScreens.h"

#include "engine/core/Resources.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/HeroScreenLayout.h"
#include "game/ui/menus/HeroUI.h"
#include "game/ui/menus/MainMenuLayout.h"
#include "game/ui/menus/ShopScreenLayout.h"

namespace MenuScreens {

void Register() {
    UI::RegisterHeroUITemplates();
    // The path comes from the screen manager's own helper, so the key can't drift from the
    // manager's naming.
    tw::Resources::Register(
        UI::ScreenManager::TemplatePath(UI::ScreenManager::labels::MainMenuScreen),
        UI::BuildMainMenuScreen);
    tw::Resources::Register(UI::ScreenManager::TemplatePath(UI::ScreenManager::labels::HeroScreen),
                            UI::BuildHeroScreen);
    // The slot is no screen, so its key is used as it stands.
    tw::Resources::Register(UI::HeroScreen::kSlotTemplate, UI::BuildHeroSlot);
    tw::Resources::Register(UI::ScreenManager::TemplatePath(UI::ScreenManager::labels::ShopScreen),
                            UI::BuildShopScreen);
}

}  // namespace MenuScreens
