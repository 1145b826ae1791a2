#pragma once

namespace tw {
class GameObject;
}

namespace UI {

// The "MainMenuScreen" template: balances and the player level along the top, the hero with its
// stat bars and the upgrade button in the middle, the gate path and the fight button along the
// bottom, the heroes and shop buttons on the left, the daily reward and free gems on the right.
void BuildMainMenuScreen(tw::GameObject& root);

}  // namespace UI
