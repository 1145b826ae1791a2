#pragma once
#include <string_view>

#include "game/ui/framework/ScreenManager.h"

// A scene's stand-in: its title on the game's background.
void BuildPlaceholderScreen(std::string_view title);

// Registers a stand-in template for a screen label that has no template of its own yet, so the
// screen manager can open it.
void RegisterPlaceholderScreenTemplate(UI::ScreenManager::labels id, std::string_view title);
