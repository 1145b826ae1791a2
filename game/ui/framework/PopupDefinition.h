#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "game/ui/framework/PopupManager.h"

namespace UI {

// Base of every popup, on the root of its template. OnActive dims the background and keeps the
// popup on but invisible while `update` waits (on real time, so it works at time scale 0) for
// the owner to set IsCompleted; OnCompleted then shows it, pushes its label and bounces the
// panel in.
//
// Opening protocol: SetPopup(label); when it returns a popup, optionally LoadData and a
// callback, then SetIsCompleted(true), all in the same frame.
class PopupDefinition : public tw::Behaviour {
public:
    // --- settings of the template ---
    PopupManager::labels ID = PopupManager::labels::None;
    // Drawing-order key among created popups: higher is drawn above.
    int layer = 0;
    // Length of the opening bounce, seconds of real time.
    float timeDelay = 0.35f;
    // The panel (everything but the dimmer): this is what bounces.
    tw::Ref<tw::GameObject> Popup;
    // The full-screen dimmer behind the panel; a tap on it closes the top popup.
    tw::Ref<tw::Image> background;
    // False for a popup the player has to answer with one of its buttons: the end of a match
    // or the pause, whose buttons alone lead on (to the menu, the next match, back into a
    // stopped match). Hidden by a stray tap on the dimmer, such a popup would leave the game
    // on a screen with no way out.
    bool closesOnBackgroundTap = true;

    static constexpr float kWaitStep = 0.02f;
    static constexpr float kBounceFrom = 0.7f;
    static tw::Color DimColor() { return tw::Color::RGBA(0, 0, 0, 170); }

    bool IsCompleted() const { return isCompleted_; }
    void SetIsCompleted(bool value) { isCompleted_ = value; }

    // Wires the dimmer's tap to OnClickBackground. A popup with its own Awake calls this first.
    void Awake() override;

    virtual void OnActive();
    // The caller's arguments, kept for OnCompleted; the base ignores them.
    virtual void LoadData(const std::vector<std::any>& datas);
    virtual void OnDeactivate();
    virtual void OnCompleted();

    void ShowPopup();
    // Waits for the content in 0.02 s steps of real time; the limit counts steps (101 for 2 s).
    tw::Routine update();
    void OnClickBackground();

private:
    bool isCompleted_ = false;
    tw::RoutineHandle waiting_;
    tw::Tween bounce_;
};

}  // namespace UI
