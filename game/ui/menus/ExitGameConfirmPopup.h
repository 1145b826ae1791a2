#pragma once
#include "game/ui/framework/PopupDefinition.h"

namespace UI {

// Asks before the app quits (the back key in the menu).
class ExitGameConfirmPopup : public PopupDefinition {
public:
    void OnClickYes();
    void OnClickNo();

    static void BuildTemplate(tw::GameObject& root);
};

}  // namespace UI
