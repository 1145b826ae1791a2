/*
 * Turns pointer events into press, hold and release events, guarded by the two disable flags. A
 * press sets isButtonDown, MyInputManager's delegate then calls OnUpdate once a frame, and a
 * release or a disabling ends the hold.
 */
#include "game/combat/MyButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void MyButton::Awake() {
    if (tw::Image* img = GetComponent<tw::Image>()) {
        imgButton = tw::Ref<tw::Image>(img);
        preColor = img->color();
    }
    isButtonDown = false;
}

void MyButton::OnEnable() {
    // The state must be set before enabling. The token prevents a second subscription, and the Ref
    // lets the handler do nothing once the button is gone.
    if (myButtonState == MyButtonState::updating && !update_)
        update_ = MyInputManager::btnCall.Add([self = tw::Ref<MyButton>(this)] {
            if (MyButton* b = self.Get()) b->OnUpdate();
        });
}

void MyButton::OnDisable() {
    if (update_) MyInputManager::btnCall.Remove(update_);
}

void MyButton::SetColor(tw::Color c) {
    if (tw::Image* img = imgButton.Get()) img->SetColor(c);
}

void MyButton::OnPointerDown(tw::PointerEventData&) {
    if (isDisable_Mana || isDisable_CoolDown) return;
    onMouseDown.Invoke();
    SetColor(curColor);
    isUpdate = true;
    isButtonDown = true;
}

void MyButton::OnPointerUp(tw::PointerEventData&) {
    // A hold already ended by OnUpdate stops here, so onMouseUp does not fire for it.
    if (!isButtonDown) return;
    isButtonDown = false;
    onMouseUp.Invoke();
    SetColor(isDisable_Mana ? disableColor : preColor);
    isUpdate = false;
}

void MyButton::OnUpdate() {
    if (!isButtonDown) return;
    if (!isDisable_Mana && !isDisable_CoolDown) {
        if (isUpdate) onMouseUpdating.Invoke();
        return;
    }
    // Disabled while held: callUpdateOnce lets exactly one more call through.
    if (!callUpdateOnce) return;
    callUpdateOnce = false;
    isButtonDown = false;
    if (isUpdate) onMouseUpdating.Invoke();
}

void MyButton::SetDisableButton_Mana(bool _value) {
    // Held when the resource runs out: one last while-held call, as for a cool-down.
    if (_value && !isDisable_Mana) callUpdateOnce = true;
    isDisable_Mana = _value;
    if (_value) {
        SetColor(disableColor);
    } else {
        callUpdateOnce = true;
        SetColor(preColor);
    }
}

void MyButton::SetDisableButton_CoolDown(bool _value) {
    // Armed only on leaving the ready state; repeating true during a cool-down does not arm it
    // again.
    if (!isDisable_CoolDown) callUpdateOnce = true;
    isDisable_CoolDown = _value;
}
