#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tw {
class FloatingJoystick;
class GameObject;
}  // namespace tw

namespace UI {

// The help a new player gets in the match, once: a hand on the joystick's side of the screen
// until the first drag, and one short tip in the first match. Each is remembered in the store
// when done (the hand at the first drag, the tip once it has been shown) and never comes back;
// neither takes a touch nor stops the fight.
class FirstRunHints : public tw::Behaviour {
public:
    static constexpr const char* kSteerKey = "HINT_STEER_DONE";
    static constexpr const char* kTipKey = "HINT_FIGHT_TIP_DONE";
    static constexpr const char* kSteerText = "DRAG HERE TO MOVE";
    static constexpr const char* kTipText =
        "Hit with hands, feet and weapons. Keep your head away!";
    static constexpr float kTipSeconds = 6;

    // Puts the hints on the HUD canvas `canvas`, whose two control layouts hold `left` and
    // `right` (the one shown is the player's). Nothing is made for hints already done.
    static void Attach(tw::GameObject& canvas, const tw::Ref<tw::FloatingJoystick>& left,
                       const tw::Ref<tw::FloatingJoystick>& right);

    // Whether each hint is done for good (stored).
    static bool SteerDone();
    static bool TipDone();

    void Start() override;
    void Update() override;

    // On screen now (tests and tools).
    bool handShown() const;
    bool tipShown() const;

private:
    tw::GameObject& BuildHand(tw::FloatingJoystick& stick);
    void BuildTip(tw::GameObject& canvas);
    tw::Routine TipLater();

    tw::Ref<tw::FloatingJoystick> left_, right_;
    tw::Ref<tw::GameObject> leftHand_, rightHand_, tip_;
};

}  // namespace UI
