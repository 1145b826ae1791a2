#pragma once
#include "engine/ui/LayoutGroup.h"

namespace tw {

// Children in cells of one size, row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    Vec2 PreferredSize() override;

private:
    int Columns(int count) const;
};

}  // namespace tw
