#pragma once

class StartGameBar;

// The start-up screen: the title art over the game's dark blue-violet background and the start
// bar with its percentage. Returns the bar.
StartGameBar& BuildTitleScreen();
