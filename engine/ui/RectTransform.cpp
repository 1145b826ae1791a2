/*
 * Turns anchors, pivot and size delta into a rectangle and a local position. The size is worked
 * out on demand from the parent's rectangle, while the position is stored in the Transform, and
 * anchorRef_ remembers the reference point it was last set against. The anchor and pivot setters
 * read the anchored position, change their fields, reanchor, and then refresh the children, whose
 * reference points depend on this rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Affine.h"

namespace tw {

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (auto* rp = dynamic_cast<RectTransform*>(p)) return rp->rect();
    // Under a parent without a rectangle the anchors' span is zero, so the size is just the size
    // delta.
    return {};
}

Vec2 RectTransform::ParentSize() const {
    Rect r = ParentRect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    Vec2 ps = ParentSize();
    // With anchors 0 to 1 in a parent 800 wide and a size delta of -20, the width is 780; a pivot
    // of 0.5 then puts the left edge at -390.
    Vec2 s{(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x,
           (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::ComputeAnchorRef() const {
    Rect pr = ParentRect();
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

// The caller must read `keepAnchored` before changing anchors or pivot, because anchoredPosition()
// is derived from the anchorRef_ overwritten here.
void RectTransform::Reanchor(Vec2 keepAnchored) {
    anchorRef_ = ComputeAnchorRef();
    Vec2 local = anchorRef_ + keepAnchored;
    if (!(local == localPosition())) SetLocalPosition(local);
}

void RectTransform::RefreshAnchors() {
    Vec2 ref = ComputeAnchorRef();
    if (ref == anchorRef_) return;
    Reanchor(anchoredPosition());
}

void RectTransform::RefreshSubtree() {
    RefreshAnchors();
    for (auto& ch : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&ch->transform())) rt->RefreshSubtree();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Reanchor(ap);
    Touch();
    for (auto& ch : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&ch->transform())) rt->RefreshSubtree();
}

void RectTransform::SetPivot(Vec2 v) {
    Vec2 ap = anchoredPosition();
    pivot_ = v;
    Reanchor(ap);
    Touch();
    for (auto& ch : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&ch->transform())) rt->RefreshSubtree();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    // The own reference point does not depend on the size, so only the children need refreshing.
    sizeDelta_ = v;
    Touch();
    for (auto& ch : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&ch->transform())) rt->RefreshSubtree();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    RefreshAnchors();
    SetLocalPosition(anchorRef_ + v);
}

// Moves one corner and holds the opposite one. With pivot 0.5, raising the left offset by 10
// shrinks the width by 10 and shifts the pivot by 5, so the right edge stays.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 off = v - offsetMin();
    Vec2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ - off);
    SetAnchoredPosition(ap + Vec2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 off = v - offsetMax();
    Vec2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ + off);
    SetAnchoredPosition(ap + Vec2{off.x * pivot_.x, off.y * pivot_.y});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Negated because offsets grow to the right and up, while margins are measured inwards.
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
    SetAnchors(anchor, anchor);
    // A negative pivot x, as in the default argument, means the anchor serves as the pivot too.
    SetPivot(pivot.x < 0 ? anchor : pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * ps.x,
                  size.y - (anchorMax_.y - anchorMin_.y) * ps.y});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine m = Affine::World(*this);
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

}  // namespace tw
