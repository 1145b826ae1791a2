#pragma once
#include "game/ui/framework/PopupDefinition.h"

namespace UI {

// Asks before a paused match is left for the menu.
class GoHomeConfirmPopup : public PopupDefinition {
public:
    // The match resumes its clock and the menu loads through the loading scene.
    void OnClickYesBtn();
    // Back to the pause popup below.
    void OnClickNoBtn();

    static void BuildTemplate(tw::GameObject& root);
};

}  // namespace UI
