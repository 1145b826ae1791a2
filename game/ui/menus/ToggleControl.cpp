/*
 * Keeps one flag and makes the knob follow it, either by a slide or by a jump; both end by
 * recolouring the knob, even when a pivot is missing.
 */
#include "game/ui/menus/ToggleControl.h"

#include "engine/ui/Image.h"

namespace UI {

tw::Transform* ToggleControl::Pivot() const {
    return isOn ? rightPivot.Get() : leftPivot.Get();
}

void ToggleControl::Colour() {
    tw::GameObject* knob = toggle.Get();
    if (!knob) return;
    if (tw::Image* image = knob->GetComponent<tw::Image>())
        image->SetColor(isOn ? onColor : offColor);
}

void ToggleControl::SetIsOn(bool value) {
    isOn = value;
    ValueChange();
}

void ToggleControl::ValueChange() {
    tw::GameObject* knob = toggle.Get();
    // Chosen from isOn, so the flag must be stored before this runs, as SetIsOn does.
    tw::Transform* pivot = Pivot();
    if (knob && pivot) {
        // A second tap mid-slide starts over from where the knob is, towards the latest state.
        slide_.Kill();
        slide_ = tw::Tweens::MoveX(knob->transform(), pivot->position().x, delay)
                     .SetEase(tw::Ease::Linear)
                     .SetUpdate(true);
    }
    Colour();
}

void ToggleControl::SetValueNow(bool _value) {
    isOn = _value;
    // A slide still running would go on moving the knob after it has been placed.
    slide_.Kill();
    tw::GameObject* knob = toggle.Get();
    tw::Transform* pivot = Pivot();
    if (knob && pivot) {
        tw::Transform& t = knob->transform();
        t.SetPosition({pivot->position().x, t.position().y});
    }
    Colour();
}

}  // namespace UI
