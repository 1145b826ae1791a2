/*
 * Runs one opening of a popup from request to close. OnActive switches it on at scale zero and
 * starts the wait, which ends in OnCompleted; that restores the scale, puts the label on the
 * manager's stack and bounces the panel. Closing goes through the manager, which pops the label
 * and calls OnDeactivate.
 */
#include "game/ui/framework/PopupDefinition.h"

#include "engine/core/Tween.h"
#include "game/ui/framework/PopupBackground.h"

namespace UI {

void PopupDefinition::Awake() {
    if (tw::Image* dimmer = background.Get()) {
        tw::GameObject& g = dimmer->gameObject();
        if (!g.GetComponent<PopupBackground>()) g.AddComponent<PopupBackground>();
    }
}

void PopupDefinition::OnActive() {
    if (tw::Image* dimmer = background.Get()) dimmer->SetColor(DimColor());
    tw::GameObject& go = gameObject();
    go.SetActive(true);
    // Popups are reused, so a flag left from the last opening would end this wait at once. A value
    // set before OnActive is lost here.
    isCompleted_ = false;
    go.transform().SetLocalScale({0, 0});
    go.transform().SetLocalPosition({0, 0});
    // Asked for again while still waiting: the wait starts over, so the popup completes (and
    // its label is pushed) once, not once per request.
    if (waiting_) StopRoutine(waiting_);
    waiting_ = StartRoutine(update());
}

void PopupDefinition::LoadData(const std::vector<std::any>&) {}

tw::Routine PopupDefinition::update() {
    float counter = 0;
    if (tw::GameObject* loading = PopupManager::Instance().LoadingPopupOb())
        loading->SetActive(true);
    while (true) {
        if (isCompleted_) break;
        co_await tw::WaitForSecondsRealtime{kWaitStep};
        counter += kWaitStep;
        // At the limit the popup is shown all the same, with whatever content it has.
        if (counter >= PopupManager::Instance().TimeWait) break;
    }
    // Cleared before OnCompleted, so a later OnActive finds no finished wait to stop.
    waiting_ = {};
    if (tw::GameObject* loading = PopupManager::Instance().LoadingPopupOb())
        loading->SetActive(false);
    OnCompleted();
}

void PopupDefinition::OnCompleted() {
    ShowPopup();
    tw::GameObject* panel = Popup.Get();
    if (!panel) return;
    tw::Transform& t = panel->transform();
    // A bounce still running from the last opening must not pull against this one.
    bounce_.Kill();
    t.SetLocalScale({kBounceFrom, kBounceFrom});
    bounce_ = tw::Tweens::Scale(t, 1.f, timeDelay).SetEase(tw::Ease::OutBounce).SetUpdate(true);
}

void PopupDefinition::ShowPopup() {
    gameObject().transform().SetLocalScale({1, 1});
    PopupManager::Instance().OnCompleted(ID);
}

void PopupDefinition::OnDeactivate() {
    if (tw::Image* dimmer = background.Get()) dimmer->SetColor(tw::Color{0, 0, 0, 0});
    gameObject().SetActive(false);
}

void PopupDefinition::OnClickBackground() {
    if (!closesOnBackgroundTap) return;
    // Going through the manager takes the label off the stack; left there, it would make SetPopup
    // refuse the next opening.
    PopupManager::Instance().HiddenTopPopup();
}

}  // namespace UI
