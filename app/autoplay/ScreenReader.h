#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace tw {
class GameObject;
}

// What a player sees, read off the scene tree: the scene, the screen and popup on top, shown
// buttons and their texts. The autoplay pilot decides only from this.
namespace ScreenReader {

std::string ActiveScene();
// The open popup on top (the last shown child of the popup parent), if any.
tw::GameObject* TopPopup();
// The menu screen shown, if any.
tw::GameObject* ShownScreen();
// The local ad network's full-screen ad, when one is up.
tw::GameObject* ShownAd();
// The match's on-screen controls while they are up (they go when the match ends).
tw::GameObject* MatchControls();

// The first shown object named `name` at or below `under` (breadth first).
tw::GameObject* FindShown(tw::GameObject* under, std::string_view name);
// Shown, and a press at its centre would reach it.
bool Tappable(const tw::GameObject* g);
// The text of the object or of its first text child; "" when there is none.
std::string TextOf(const tw::GameObject* g);
// The first whole number in the text ("+120" → 120, "UPGRADE LV2" → 2).
std::optional<int> NumberIn(std::string_view text);
// The player's gold and gems as the balance pills of the shown screen give them.
std::optional<int> ShownBalance(std::string_view pill);

// Every shown object below `root` with its path, one a line, buttons marked: for reports of a
// run that got stuck.
std::string ShownTree(const tw::GameObject* root);

// "MainMenu: MainMenuScreen, popup SettingPopup": where the player is, for reports; with
// countdowns, an ad's status line ("Close in 3") too.
std::string Where(bool withCountdowns = false);

}  // namespace ScreenReader
