#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace tw {
class Image;
}  // namespace tw

// A virtual stick: while a finger holds it, it reports the direction from the background's
// centre to the finger every frame (a unit vector beyond one unit of the background's local
// space), with start and end events. Keys can hold it as well, through SetKeyDirection.
class MyJoystick : public tw::Behaviour,
                   public tw::IPointerDownHandler,
                   public tw::IInitializePotentialDragHandler,
                   public tw::IBeginDragHandler,
                   public tw::IDragHandler,
                   public tw::IPointerUpHandler {
public:
    // --- settings; found on the first frame when empty: the first child's image, and the
    // first child of that ---
    tw::Ref<tw::Image> imgBg;
    tw::Ref<tw::Image> imgThump;
    // Kept for the layout; the behaviour does not read it.
    tw::Vec2 posAcceptAction{650, 300};

    bool isMoveJoystick = false;
    tw::Vec2 pos;

    tw::UiEvent<> onMoveStart;
    tw::UiEvent<tw::Vec2> onMove;
    tw::UiEvent<> onMoveEnd;

    // Held by keys: a non-zero direction holds the stick (when no finger does), zero lets go.
    void SetKeyDirection(tw::Vec2 direction);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(tw::PointerEventData& e) override;
    void OnInitializePotentialDrag(tw::PointerEventData& e) override;
    void OnBeginDrag(tw::PointerEventData&) override {}
    void OnDrag(tw::PointerEventData& e) override;
    void OnPointerUp(tw::PointerEventData& e) override;

private:
    void Release();
    int pointer_ = -1;
    bool byKeys_ = false;
};
