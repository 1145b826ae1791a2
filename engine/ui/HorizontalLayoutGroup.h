#pragma once
#include "engine/ui/LayoutGroup.h"

namespace tw {

// Children side by side (horizontal) or stacked (vertical), `spacing` apart.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Set the children's sizes to their preferred sizes (else keep them).
    bool childControlWidth = false, childControlHeight = false;
    // Share the free space out: across the axis, children take the full width/height; along it,
    // controlled sizes grow, uncontrolled children spread out.
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    void ApplyLayout() override;
    Vec2 PreferredSize() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace tw
