#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace tw {

class Graphic;

// Tint multipliers a button applies to its target graphic in each state.
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color{0.96f, 0.96f, 0.96f, 1};
    Color pressed = Color{0.78f, 0.78f, 0.78f, 1};
    Color disabled = Color{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  // real time
};

// A pressable control: on-click fires when a press is released over it. Its target graphic (the
// first graphic on its object unless set) is tinted for hover, press and disabled; optionally it
// shrinks while held and springs back.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    ColorBlock& colors() { return colors_; }
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    Graphic* targetGraphic() const;
    // Scale while held (1: no scale reaction).
    void SetPressScale(float s) { pressScale_ = s; }

    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    Color TargetTint() const;
    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> target_;
    bool pressed_ = false, hovered_ = false;
    int pressPointer_ = -1;
    float pressScale_ = 1;
    Vec2 baseScale_{1, 1};
    bool scaled_ = false;
};

}  // namespace tw
