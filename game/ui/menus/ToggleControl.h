#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace UI {

// An on/off switch: the knob slides between two pivots and takes the colour of its state. The
// slide runs on real time, so a switch in a pause popup moves too. The state survives hiding; the
// owner shows the stored setting with SetValueNow each time it opens.
class ToggleControl : public tw::Behaviour {
public:
    // --- settings ---
    tw::Ref<tw::GameObject> toggle;  // the knob, with an image
    tw::Ref<tw::Transform> leftPivot, rightPivot;
    tw::Color onColor = tw::Color::White();
    tw::Color offColor = tw::Color::White();
    float delay = 0.2f;

    bool IsOn() const { return isOn; }
    // Stores the state and slides the knob to it.
    void SetIsOn(bool value);
    // Stores the state and puts the knob there at once.
    void SetValueNow(bool _value);
    // Slides the knob to the current state and colours it.
    void ValueChange();

private:
    tw::Transform* Pivot() const;
    void Colour();
    bool isOn = true;
    tw::Tween slide_;
};

}  // namespace UI
