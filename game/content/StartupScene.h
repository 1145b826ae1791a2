#pragma once
#include "game/progression/GameScenes.h"

// Builds the start-up scene into the scene being loaded: the data manager (set up from
// `settings` with the shipped tables), the audio manager, the slots of the reward clock and the
// platform services, and the title screen with its start bar.
void BuildStartupScene(const GameStartSettings& settings);
