#pragma once
#include "engine/core/Component.h"

namespace UI {

// The device's back key (Escape or Z on a desktop). In the menu it asks whether to quit: the exit
// advertisement is offered, then the quit confirmation opens. In a match it pauses instead, so a
// stray press never throws a fight away. Pressed again while its popup is open, it opens nothing
// more. Lives for the whole run; other scenes (start-up, loading) ignore the key.
class ExitGame : public tw::Behaviour {
public:
    // Made once, at start-up; survives scene loads.
    static ExitGame& Create();

    void Update() override;
};

}  // namespace UI
