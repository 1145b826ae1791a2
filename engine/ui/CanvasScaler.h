#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tw {

// Scales a canvas with the screen: UI units match a reference resolution, blending between
// matching its width (0) and its height (1). The canvas fills the whole screen at any aspect;
// only the unit size changes.
class CanvasScaler : public Behaviour {
public:
    CanvasScaler() = default;
    CanvasScaler(Vec2 referenceResolution, float matchWidthOrHeight)
        : reference_(referenceResolution), match_(matchWidthOrHeight) {}
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    // Screen pixels per UI unit on a screen of this size.
    float ScaleFactor(Vec2 screen) const;

private:
    Vec2 reference_{1920, 1080};
    float match_ = 0.5f;
};

}  // namespace tw
