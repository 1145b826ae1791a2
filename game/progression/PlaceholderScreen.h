#pragma once
#include <string_view>

// A scene's stand-in: its title on the game's background.
void BuildPlaceholderScreen(std::string_view title);
