#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace tw {

class RectTransform;

// A scroll view: dragging moves `content` inside the viewport (this object's rectangle unless set),
// with inertia after release and an elastic pull back past the ends. Drags that begin on buttons
// inside it are taken over once they pass the drag threshold; the mouse wheel scrolls it too.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float elasticity = 0.1f;          // seconds to settle back inside
    bool elastic = true;              // false: clamped at the ends
    float scrollSensitivity = 90;     // UI units the content moves per notch of the wheel

    void SetContent(RectTransform* content);
    RectTransform* content() const;
    void SetViewport(RectTransform* viewport);
    RectTransform* viewport() const;
    Vec2 velocity() const { return velocity_; }
    // 0 = top (or left), 1 = bottom (or right).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content and stops at the ends (no rubber band without a finger).
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    // How far the content must move to sit inside the viewport's bounds.
    Vec2 OutOfBounds(Vec2 contentPosition) const;
    void SetContentPosition(Vec2 p);
    Ref<RectTransform> content_, viewport_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, velocity_, prevPosition_;
};

}  // namespace tw
