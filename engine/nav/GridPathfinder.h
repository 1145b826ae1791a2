#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathBuffers.h"

namespace tw {

// A* over the graph's 8 neighbours; a diagonal step needs both cells beside it walkable, so paths
// never cut a corner. Returns the cells from start to goal, empty when unreachable.
std::vector<GridCell> FindGridPath(const GridGraph& graph, GridCell start, GridCell goal);
// The same into `out`, searching in `buffers`; false when unreachable.
bool FindGridPath(const GridGraph& graph, GridCell start, GridCell goal, GridPathBuffers& buffers,
                  std::vector<GridCell>& out);

// True when every cell the segment passes through is walkable.
bool GridLineOfSight(const GridGraph& graph, Vec2 from, Vec2 to);

// World path from `from` to `to`: A*, then string pulling keeps only the corners that line of
// sight needs. Empty when no path exists.
std::vector<Vec2> FindSmoothPath(const GridGraph& graph, Vec2 from, Vec2 to);
// The same into `out`, searching in `buffers`; false when no path exists.
bool FindSmoothPath(const GridGraph& graph, Vec2 from, Vec2 to, GridPathBuffers& buffers,
                    std::vector<Vec2>& out);

}  // namespace tw
