#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace UI {

// The loading indicator's motion: spins its ring on real time (popups load while a match is
// paused at time scale 0) and fades the indicator in only after a short grace, so the one or two
// frames of a normal screen or popup switch do not flash it. It blocks touches from the first
// frame either way.
class LoadingSpinner : public tw::Behaviour {
public:
    tw::Ref<tw::GameObject> ring;
    static constexpr float kDegreesPerSecond = 300.f;
    static constexpr float kGraceSeconds = 0.12f;
    static constexpr float kFadeInSeconds = 0.2f;

    void OnEnable() override;
    void Update() override;

    float shownFor() const { return shownFor_; }

private:
    void ApplyAlpha();
    float shownFor_ = 0;
};

// Builds an indicator under `parent`, switched off: a dark translucent full-screen backdrop, a
// rounded dark badge and a thick round-capped arc in the game's bright accent that spins.
tw::GameObject& BuildLoadingIndicator(tw::GameObject& parent, const char* name, const char* tag);

}  // namespace UI
