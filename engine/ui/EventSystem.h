#pragma once
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEventData.h"

namespace tw {

class Canvas;

// Routes the frame's pointer and wheel events to the UI in phase 1, after input is settled and
// before any Start or Update. Each pointer ray-casts the top-most raycast target under it (canvases
// by sort order, later siblings first); events go to the nearest handler up from that target. The
// object that took a press keeps the pointer until it is released; once a press moves past the drag
// threshold the nearest drag handler (a scroll view, a joystick) takes the drag, and the press
// gets its pointer-up without a click.
class EventSystem : public EngineSystem {
public:
    void AfterInput() override;
    // Handles the current frame's pointer events now (the frame loop calls it after input settles).
    void Process();
    // Handles one pointer event (test drivers may call this directly).
    void HandlePointer(const PointerEvent& e);
    // Hands a turn of the wheel to the nearest scroll handler up from the target under it.
    void HandleScroll(const ScrollEvent& e);

    // Top-most raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screen) const;
    // The object that currently holds the pointer's press, if any.
    GameObject* PressedObject(int pointerId) const;
    bool IsPointerOverUI(int pointerId) const;
    // Distance in pixels a press must move before it becomes a drag (10 at 720p, scaled with the
    // screen height).
    float dragThreshold() const;

    static EventSystem* current();

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    void HandlePointer(const PointerEvent& e, const std::vector<Canvas*>& canvases);
    void HandleScroll(const ScrollEvent& e, const std::vector<Canvas*>& canvases);
    void UpdateHover(PointerState& s, GameObject* hit);
    PointerState& StateFor(int id);
    const PointerState* FindState(int id) const;
    // The pointers seen (a few fingers and the mouse), in a kept list: a new touch mid-match
    // allocates nothing.
    std::vector<std::pair<int, PointerState>> pointers_;
    std::vector<Canvas*> canvases_;     // scratch of Process
    std::vector<PointerEvent> events_;  // scratch of Process: the frame's events, copied
};

}  // namespace tw
