#pragma once
#include "game/progression/GameScenes.h"

// Everything the game is made of, registered in one place: every popup and screen template and
// every scene. The app calls it once, then loads kStartupSceneName.
void RegisterGameContent(const GameStartSettings& settings);
