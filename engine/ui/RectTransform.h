#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace tw {

// A UI object's rectangle, placed relative to its parent's: anchors (fractions of the parent's
// rectangle), pivot (fraction of its own), anchored position (pivot's offset from the anchors'
// reference point) and size delta (size beyond the anchors' span). Layout space is y up.
//
// The local position the Transform holds is kept in step: changing the parent's size moves the
// child as its anchors say, and moving the local position directly moves the anchored position.
class RectTransform : public Transform {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const { return localPosition() - anchorRef_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    // Edges relative to the anchors: lower-left and upper-right corners' offsets.
    Vec2 offsetMin() const {
        return anchoredPosition() - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vec2 offsetMax() const {
        return anchoredPosition() +
               Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (e.g. {0.5, 1} = top centre), with a size and
    // an offset from that point.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivot = {-1, -1});
    // Size that keeps the current anchors.
    void SetSize(Vec2 size);

    // The rectangle in local space (relative to the pivot).
    Rect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    // Corners in world space (screen pixels for objects on a canvas): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;

    // Re-applies the anchors after the parent's size (or the parent) changed. Canvases call this
    // on their whole tree every frame.
    void RefreshAnchors();
    void RefreshSubtree();

private:
    Vec2 ParentSize() const;
    Rect ParentRect() const;
    Vec2 ComputeAnchorRef() const;
    void Reanchor(Vec2 keepAnchored);
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchors' reference point in the parent's local space, as of the last refresh.
    Vec2 anchorRef_{};
};

}  // namespace tw
