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

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // A finger's input while one holds the stick, else the key input.
    Vec2 Direction() const { return pointer_ >= 0 ? input_ : keyInput_; }
    bool isHeld() const { return pointer_ >= 0; }
    // Input from keys (or a gamepad), read while no finger holds the stick; each axis in
    // [-1, 1], longer vectors are shortened to length 1. Zero lets go.
    void SetKeyInput(Vec2 direction);
    Vec2 keyInput() const { return keyInput_; }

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
    Vec2 keyInput_;
    int pointer_ = -1;
    Ref<RectTransform> background_, handle_;
};

}  // namespace tw
