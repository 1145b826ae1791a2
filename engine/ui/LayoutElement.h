#pragma once
#include "engine/core/Component.h"

namespace tw {

// Overrides how a layout group sizes this child (negative: not set), or leaves it out.
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    LayoutElement(float preferredWidth, float preferredHeight)
        : preferredWidth(preferredWidth), preferredHeight(preferredHeight) {}
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

}  // namespace tw
