#pragma once

// The menu's screens and the heroes' menu models.
namespace MenuScreens {

// Registers the screen templates ("MainMenuScreen" ...) and the hero models, so the screen
// manager opens the real screens. Called once by the app before the menu scene loads.
void Register();

}  // namespace MenuScreens
