#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

namespace tw {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children of its object (those without LayoutElement::ignoreLayout). It
// drives their anchors (top-left), positions and, when asked to, sizes. Canvases run layout
// groups every frame before drawing and before pointer rays.
class LayoutGroup : public Behaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void ApplyLayout() = 0;
    // Size the children need, padding included.
    virtual Vec2 PreferredSize() = 0;

    // A child's preferred size: its LayoutElement, its own layout group, its text, or its
    // current size.
    static Vec2 PreferredSizeOf(RectTransform& child);

protected:
    RectTransform* self() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's top-left corner at `topLeft` (from the parent's top-left, y down) with
    // `size`.
    void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const;
};

// Fits its rectangle to its preferred size, as a layout group would size it (scroll contents).
class ContentSizeFitter : public Behaviour {
public:
    bool fitWidth = false;
    bool fitHeight = true;
    void Apply();
};

}  // namespace tw
