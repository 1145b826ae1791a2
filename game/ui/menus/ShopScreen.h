#pragma once
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"

namespace UI {

// Sells gems and boosters. The back button returns to the screen it was opened from.
class ShopScreen : public ScreenDefinition {
public:
    ScreenManager::labels LastScreen() const { return lastScreen_; }
    void SetLastScreen(ScreenManager::labels value) { lastScreen_ = value; }

private:
    ScreenManager::labels lastScreen_ = ScreenManager::labels::MainMenuScreen;
};

}  // namespace UI
