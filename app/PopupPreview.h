#pragma once
#include <optional>
#include <string_view>

#include "game/ui/framework/PopupManager.h"

// `tumbleweld --popup NAME`: once the menu is up, opens the popup of that label over it, as its
// callers do. A developer's way to look at a popup (and the only way to the lucky-wheel popup,
// which nothing in the game opens).
std::optional<UI::PopupManager::labels> PopupLabelNamed(std::string_view name);
void OpenPopupInMenu(UI::PopupManager::labels label);
