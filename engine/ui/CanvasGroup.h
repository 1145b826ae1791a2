#pragma once
#include "engine/core/Component.h"

namespace tw {

// Opacity and input switches for a whole subtree; nested groups multiply.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() : Behaviour(kTraitCanvasGroup) {}
    explicit CanvasGroup(float alpha) : Behaviour(kTraitCanvasGroup), alpha_(alpha) {}
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    // Buttons and other controls under a non-interactable group ignore presses.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // When false, pointer rays pass through the subtree to what lies below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace tw
