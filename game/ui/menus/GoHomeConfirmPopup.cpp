/*
 * Builds the popup that asks whether to leave the match and wires its two buttons to their
 * handlers. NO hides the top popup, while YES ends the time scale held under the popup key and
 * goes to the main menu by way of the loading scene.
 */
#include "game/ui/menus/GoHomeConfirmPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/combat/MatchTimeScale.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/ui/framework/PopupLayout.h"

namespace UI {

void GoHomeConfirmPopup::OnClickYesBtn() {
    tw::Time::EndTimeScale(kPopupScaleKey);
    // The destination is stored before the loading scene is requested, so it is in place when that
    // scene starts.
    LoadingBar::toSceneName = std::string(kMainMenuSceneName);
    tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
}

void GoHomeConfirmPopup::OnClickNoBtn() {
    PopupManager::Instance().HiddenTopPopup();
}

void GoHomeConfirmPopup::BuildTemplate(tw::GameObject& root) {
    GoHomeConfirmPopup& p = root.AddComponent<GoHomeConfirmPopup>();
    p.ID = PopupManager::labels::GoHomeConfirmPopup;
    p.layer = 6;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1100, 600}, "GO HOME?");
    using namespace PopupLayout;
    AddText(panel, "Message", "Leave this match?\n<color=#FF7A8C>The fight so far is lost.</color>",
            48, {960, 200}, {0, 50});
    // Both button callbacks test this Ref, so a tap does nothing once the popup is gone.
    tw::Ref<GoHomeConfirmPopup> self(p);
    AddButton(panel, "NoButton", "NO", PlainColor(), {380, kMinTouch}, {-230, -180}, [self] {
        if (self) self->OnClickNoBtn();
    });
    AddButton(panel, "YesButton", "YES", StopColor(), {380, kMinTouch}, {230, -180}, [self] {
        if (self) self->OnClickYesBtn();
    });
}

}  // namespace UI
