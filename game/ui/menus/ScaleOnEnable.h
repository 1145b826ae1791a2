#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace UI {

// Pops its object in with a bounce every time it is shown: from half size to full over 0.5 s, on
// scaled time (shown while the game is paused, it waits at half size).
class ScaleOnEnable : public tw::Behaviour {
public:
    static constexpr float kFromScale = 0.5f;
    static constexpr float kSeconds = 0.5f;

    void OnEnable() override;

private:
    tw::Tween pop_;
};

}  // namespace UI
