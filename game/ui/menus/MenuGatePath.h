#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI {

// The main menu's path of three gates (the previous level, the current one in the middle, the
// next), in the slot where the progression's gate map goes. It answers the same four calls the
// menu makes on the gate map, so swapping one for the other changes no caller.
class MenuGatePath : public tw::Behaviour {
public:
    static constexpr float kStepSeconds = 0.4f;

    // Left, middle, right: the number texts and the enemy icons of the gates.
    std::array<tw::Ref<tw::Text>, 3> levelTexts;
    std::array<tw::Ref<tw::Image>, 3> icons;
    std::array<tw::Ref<tw::GameObject>, 3> gates;

    // At rest at the saved game level, or as if `level` were the current one.
    void LoadGate();
    void LoadGate(int level);
    // One gate forward or back, with a short slide.
    void NextGate();
    void PreGate();

    // The level in the middle gate.
    int shownLevel() const { return shown_; }

private:
    void Show(int level);
    void Step(int by);
    int shown_ = 0;
};

}  // namespace UI
