#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"

namespace UI {

// The burst played behind a hero on an upgrade: a ring of light that grows and fades, and sparks
// flying out. It is playing until the last of them has faded (kSeconds).
class UpgradeEffect : public tw::Behaviour {
public:
    static constexpr float kSeconds = 0.8f;
    static constexpr int kSparks = 10;

    void Awake() override;
    void Play();
    bool isPlaying() const { return ring_.IsActive(); }

private:
    tw::Ref<tw::Image> ringImage_;
    tw::Tween ring_;
};

}  // namespace UI
