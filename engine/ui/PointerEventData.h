#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

// What a UI handler learns about one pointer. Positions are screen pixels (origin top-left).
struct PointerEventData {
    int pointerId = 0;  // 0 = mouse, 1.. = fingers
    Vec2 position;
    Vec2 delta;  // since the pointer's previous event
    Vec2 pressPosition;
    Vec2 scrollDelta;  // a wheel's turn in notches (IScrollHandler), y > 0 towards the top
    Ref<GameObject> pointerCurrentRaycast;  // top-most target under the pointer now
    Ref<GameObject> pointerEnter;           // the hovered target
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the target that was under the press
    Ref<GameObject> pointerDrag;            // the object receiving drag events
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag handler may clear this in OnInitializePotentialDrag to get drags from the first move
    // (joysticks).
    bool useDragThreshold = true;
};

}  // namespace tw
