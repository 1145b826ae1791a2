#pragma once
#include <string_view>

#include "game/ui/framework/ScreenManager.h"

// The menu's stand-in until its real screen exists: its title on the game's background and one
// button that goes on through "LoadingScene" to `nextScene`, so the scene flow can be played.
// It turns the menu music on. Registered as the template of a screen label that has no template
// of its own yet, so the screen manager can open it.
void RegisterPlaceholderScreenTemplate(UI::ScreenManager::labels id, std::string_view title,
                                       std::string_view buttonLabel, std::string_view nextScene);
