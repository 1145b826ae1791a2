/*
 * Shows a ScrollRect's state on a thumb image in each LateUpdate. The heights of content and
 * viewport give the thumb's length, the normalized position gives its place, and both end up as
 * the thumb's anchors. Data flows one way: nothing here moves the content.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace tw {

void ScrollBar::SetScrollRect(ScrollRect* scroll) {
    scroll_ = scroll;
}
void ScrollBar::SetThumb(Image* thumb) {
    thumb_ = thumb;
    if (thumb) thumb->SetRaycastTarget(false);
}
Image* ScrollBar::thumb() const {
    return thumb_.Get();
}

void ScrollBar::Show(bool on) {
    shown_ = on;
    if (Image* track = GetComponent<Image>(); track && track->enabled() != on)
        track->SetEnabled(on);
    if (Image* t = thumb_.Get(); t && t->enabled() != on) t->SetEnabled(on);
}

void ScrollBar::LateUpdate() {
    ScrollRect* scroll = scroll_.Get();
    Image* t = thumb_.Get();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* view = scroll ? scroll->viewport() : nullptr;
    if (!t || !content || !view) return;
    const float contentHeight = content->size().y;
    const float viewHeight = view->size().y;
    // Up to half a unit of excess counts as fitting. Past this check both heights are positive, so
    // the division below is sound.
    if (contentHeight <= viewHeight + 0.5f || viewHeight <= 0) {
        Show(false);
        return;
    }
    Show(true);
    // A view of 300 over content of 1200 gives 0.25; at position 0.5, top is 0.375 and the anchors
    // span y 0.375 to 0.625. The lower limit keeps the thumb visible for very long content.
    share_ = std::clamp(viewHeight / contentHeight, 0.1f, 1.f);
    position_ = scroll->verticalNormalizedPosition();
    // The thumb spans [top, top + share] of the track, measured from the top.
    const float top = position_ * (1 - share_);
    auto* rt = dynamic_cast<RectTransform*>(&t->transform());
    if (!rt) return;
    const Vec2 min{0, 1 - top - share_}, max{1, 1 - top};
    if (!(rt->anchorMin() == min) || !(rt->anchorMax() == max)) {
        rt->SetAnchors(min, max);
        // With zero offsets the thumb's edges lie exactly on its anchors, so it also follows a
        // resized track.
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

}  // namespace tw
