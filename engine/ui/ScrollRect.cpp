/*
 * Scrolls a content rectangle behind a viewport by changing its anchored position. OnBeginDrag
 * records where the pointer and content started, OnDrag places the content relative to that, and
 * LateUpdate measures velocity during the drag, then coasts or springs back after it. OutOfBounds
 * serves all of these: it returns the correction that brings a proposed position back inside, or
 * zero if none is needed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw {

void ScrollRect::SetContent(RectTransform* c) {
    content_ = c;
}
RectTransform* ScrollRect::content() const {
    return content_.Get();
}
void ScrollRect::SetViewport(RectTransform* v) {
    viewport_ = v;
}
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

Vec2 ScrollRect::OutOfBounds(Vec2 pos) const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    // Content bounds in the viewport's space (the content is the viewport's child, unscaled).
    Rect cr = c->rect();
    // The content has not moved to pos yet, so its present corner is shifted by the difference.
    Vec2 delta = pos - c->anchoredPosition();
    Vec2 origin = v->InverseTransformPoint(c->TransformPoint({cr.x, cr.y})) + delta;
    Rect vr = v->rect();
    Vec2 off{};
    // For a view from 0 to 200 and content 500 long, a start at 30 returns -30, a start at -320
    // (end at 180) returns 20, and starts from -300 to 0 return 0.
    auto axis = [](float cMin, float cSize, float vMin, float vSize, bool alignMax) {
        if (cSize <= vSize) {
            // Shorter than the view: rest against the start edge.
            return alignMax ? (vMin + vSize) - (cMin + cSize) : vMin - cMin;
        }
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.f;
    };
    if (horizontal) off.x = axis(origin.x, cr.width, vr.x, vr.width, false);
    if (vertical) off.y = axis(origin.y, cr.height, vr.y, vr.height, true);
    return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (RectTransform* c = content()) {
        Vec2 cur = c->anchoredPosition();
        if (!horizontal) p.x = cur.x;
        if (!vertical) p.y = cur.y;
        if (!(p == cur)) c->SetAnchoredPosition(p);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press stops coasting content at once, even if no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewport();
    RectTransform* c = content();
    if (!v || !c) return;
    dragging_ = true;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, pointerStart_);
    contentStart_ = c->anchoredPosition();
    prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* v = viewport();
    if (!v) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, local)) return;
    // Measuring from the drag's start, not from the last event, keeps the content under the finger
    // after it has been held back at an end.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 off = OutOfBounds(pos);
    if (!elastic) {
        pos += off;
    } else {
        // Rubber band: the further past the end, the less the content follows.
        Vec2 view = v->size();
        // Maps the overshoot to a smaller one that approaches size but never reaches it: 100 past
        // the end of a 200 view shows as about 43.
        auto rubber = [](float over, float size) {
            if (size <= 0) return 0.f;
            return (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size * (over < 0 ? -1.f : 1.f);
        };
        // Adding off puts the content exactly at its limit; subtracting the softened overshoot,
        // which has the same sign as off, lets it stick out by that much.
        if (off.x != 0) pos.x = pos.x + off.x - rubber(off.x, view.x);
        if (off.y != 0) pos.y = pos.y + off.y - rubber(off.y, view.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content();
    if (!c || dragging_) return;
    // Turning the wheel towards oneself (y < 0) goes down the list; a list that runs sideways
    // takes the vertical wheel too, as most mice have no other.
    Vec2 move{-e.scrollDelta.x, -e.scrollDelta.y};
    if (horizontal && !vertical && move.x == 0) move.x = e.scrollDelta.y;
    Vec2 pos = c->anchoredPosition() + Vec2{move.x, move.y} * scrollSensitivity;
    // The wheel stops dead at the ends, even when elastic is set.
    pos += OutOfBounds(pos);
    velocity_ = {};
    SetContentPosition(pos);
    prevPosition_ = c->anchoredPosition();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 pos = c->anchoredPosition();
    if (dragging_) {
        // Blends in the newest speed, about a sixth of it at 60 frames per second, so one jerky
        // frame does not decide the throw and a finger held still lets the velocity fade. The cap
        // stops long frames from overshooting the blend.
        if (inertia)
            velocity_ = Vec2::Lerp(velocity_, (pos - prevPosition_) / dt, std::min(1.f, dt * 10));
        prevPosition_ = pos;
        return;
    }
    Vec2 off = OutOfBounds(pos);
    if (!(off == Vec2{})) {
        // Spring back inside: close the gap exponentially.
        float k = elastic ? 1 - Mathf::Exp(-dt / std::max(elasticity * 0.4f, 1e-3f)) : 1.f;
        Vec2 step = off * k;
        // An exponential approach would never arrive, so the last half unit is closed in one step.
        if (std::fabs(off.x) < 0.5f) step.x = off.x;
        if (std::fabs(off.y) < 0.5f) step.y = off.y;
        pos += step;
        velocity_ = {};
    } else if (inertia && velocity_.LengthSquared() > 1) {
        // decelerationRate is the share of velocity left after one second, whatever the frame
        // rate. Coasting may run past an end; the next frame then takes the spring branch and
        // drops the velocity.
        velocity_ *= Mathf::Pow(decelerationRate, dt);
        pos += velocity_ * dt;
        if (velocity_.LengthSquared() < 1) velocity_ = {};
    } else {
        velocity_ = {};
    }
    SetContentPosition(pos);
    prevPosition_ = pos;
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return 0;
    float range = c->size().y - v->size().y;
    if (range <= 0) return 0;
    // Content of 1200 in a view of 300 has a range of 900, so y 450 reads 0.5. Overshoot at either
    // end reads as 0 or 1.
    return Mathf::Clamp01(c->anchoredPosition().y / range);
}

// Sets the position directly, so it works even with vertical switched off. Content that fits its
// view goes to 0 for any t.
void ScrollRect::SetVerticalNormalizedPosition(float t) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    float range = std::max(0.f, c->size().y - v->size().y);
    Vec2 p = c->anchoredPosition();
    // Content anchored at the viewport's top: 0 shows the top, `range` the bottom.
    c->SetAnchoredPosition({p.x, Mathf::Clamp01(t) * range});
}

}  // namespace tw
