#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {

class Image;
class RectTransform;
class ScrollRect;

// The sign that a list scrolls: a thin track along the list's edge with a thumb as long as the
// share of the content in view, at the place the view has reached. Shown only while the content
// is taller than its view; it follows drags and the mouse wheel. Put it on the track's object
// (its Image is the track) with the thumb as a child Image; the thumb takes no touches.
class ScrollBar : public Behaviour {
public:
    void SetScrollRect(ScrollRect* scroll);
    void SetThumb(Image* thumb);
    Image* thumb() const;
    // True while the bar is shown (the content does not fit).
    bool shown() const { return shown_; }
    // The thumb's length as a share of the track, and where it sits (0 top, 1 bottom).
    float thumbShare() const { return share_; }
    float position() const { return position_; }

    void LateUpdate() override;

private:
    void Show(bool on);
    Ref<ScrollRect> scroll_;
    Ref<Image> thumb_;
    bool shown_ = true;
    float share_ = 1, position_ = 0;
};

}  // namespace tw
