/*
 * Builds the quit question and handles its two answers. BuildTemplate adds the popup to the root,
 * lays out the frame and text, and wires the buttons to the click methods: yes asks the engine to
 * quit, no closes the popups.
 */
#include "game/ui/menus/ExitGameConfirmPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ui/framework/PopupLayout.h"

namespace UI {

void ExitGameConfirmPopup::OnClickYes() {
    if (tw::Engine* engine = tw::Engine::Current()) engine->RequestQuit();
}

void ExitGameConfirmPopup::OnClickNo() {
    PopupManager::Instance().CloseAllPopup();
}

void ExitGameConfirmPopup::BuildTemplate(tw::GameObject& root) {
    ExitGameConfirmPopup& p = root.AddComponent<ExitGameConfirmPopup>();
    p.ID = PopupManager::labels::ExitGameConfirmPopup;
    p.layer = 9;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1100, 600}, "QUIT?");
    using namespace PopupLayout;
    AddText(panel, "Message", "Quit <color=#FFC531>Tumbleweld</color> now?", 52, {960, 160},
            {0, 50});
    // The buttons capture a handle rather than the popup's address, so a click that arrives after
    // the popup is gone does nothing.
    tw::Ref<ExitGameConfirmPopup> self(p);
    AddButton(panel, "NoButton", "NO", GoColor(), {380, kMinTouch}, {-230, -180}, [self] {
        if (self) self->OnClickNo();
    });
    AddButton(panel, "YesButton", "YES", StopColor(), {380, kMinTouch}, {230, -180}, [self] {
        if (self) self->OnClickYes();
    });
}

}  // namespace UI
