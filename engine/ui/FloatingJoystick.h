#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace tw {

class GameObject;
class RectTransform;

// An on-screen stick that appears where a finger lands in its area (this object's rectangle,
// which needs a raycast-target graphic) and follows that finger until it lifts. Horizontal() and
// Vertical() are in [-1, 1]; both are 0 while no finger holds it. Children: "Background" (the
// ring, hidden while idle) with "Handle" (the knob) inside.
class FloatingJoystick : public Behaviour,
                         public IPointerDownHandler,
                         public IInitializePotentialDragHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    float handleRange = 1;  // how far the knob travels, in ring radii
    float deadZone = 0;     // input below this length reads as 0

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool isHeld() const { return pointer_ >= 0; }

    // Builds a joystick area under `parent` with a ring and a knob painted in code.
    static FloatingJoystick& Create(GameObject& parent, const std::string& name,
                                    float ringDiameter = 220);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void Release();
    RectTransform* Background() const;
    RectTransform* Handle() const;
    Vec2 input_;
    int pointer_ = -1;
    Ref<RectTransform> background_, handle_;
};

}  // namespace tw
