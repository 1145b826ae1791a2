#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/GridCell.h"

namespace tw {

// The working memory of path searches on one graph: kept between searches (cleared, not freed),
// so agents re-planning every half second stop allocating once it has grown to the graph's size.
struct GridPathBuffers {
    struct Open {
        float f;
        float h;
        int cell;
        bool operator>(const Open& o) const { return f > o.f || (f == o.f && h > o.h); }
    };
    std::vector<float> g;
    std::vector<int> parent;
    std::vector<uint8_t> closed;
    std::vector<Open> open;  // a min-heap on f, then h
    std::vector<GridCell> cells;
    std::vector<Vec2> raw;
};

}  // namespace tw
