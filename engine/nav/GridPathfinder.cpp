/*
 * Plans paths in two stages: A* over cells, then a smoothing pass over world points.
 * FindSmoothPath snaps both ends to walkable cells, runs FindGridPath, turns the cells into points
 * and uses GridLineOfSight to drop those that can be skipped. The overloads without buffers make
 * temporary ones and forward to the others. Searches sharing a GridPathBuffers must run one after
 * another, since each overwrites its contents.
 */
#include "engine/nav/GridPathfinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace tw {

namespace {
constexpr float kDiagonal = 1.41421356f;

// Cost of the shortest 8-way walk with nothing in the way. For a gap of 3 by 1: 4 + (1.414 - 2) *
// 1 = 3.414, one diagonal and two straight steps. It does not overestimate, so A* can stop as soon
// as the goal is closed.
float Octile(GridCell a, GridCell b) {
    float dx = static_cast<float>(std::abs(a.x - b.x)),
          dy = static_cast<float>(std::abs(a.y - b.y));
    return (dx + dy) + (kDiagonal - 2) * std::min(dx, dy);
}
}  // namespace

std::vector<GridCell> FindGridPath(const GridGraph& graph, GridCell start, GridCell goal) {
    GridPathBuffers buffers;
    std::vector<GridCell> path;
    FindGridPath(graph, start, goal, buffers, path);
    return path;
}

bool FindGridPath(const GridGraph& graph, GridCell start, GridCell goal, GridPathBuffers& buffers,
                  std::vector<GridCell>& path) {
    path.clear();
    if (!graph.IsWalkable(start) || !graph.IsWalkable(goal)) return false;
    const int w = graph.width(), h = graph.height();
    const size_t n = static_cast<size_t>(w * h);
    std::vector<float>& g = buffers.g;
    std::vector<int>& parent = buffers.parent;
    std::vector<uint8_t>& closed = buffers.closed;
    // Resets what an earlier search left behind; assign reuses the memory when the capacity
    // suffices.
    g.assign(n, 1e30f);
    parent.assign(n, -1);
    closed.assign(n, 0);
    auto index = [w](GridCell c) { return static_cast<size_t>(c.y * w + c.x); };
    using Open = GridPathBuffers::Open;
    // A priority queue on a kept vector: the same heap operations std::priority_queue uses.
    std::vector<Open>& open = buffers.open;
    open.clear();
    // Standard heaps keep the largest element on top, so ordering by greater puts the lowest f
    // there, and among equals the cell with the lower estimate to the goal.
    const std::greater<Open> later;
    auto push = [&](const Open& o) {
        open.push_back(o);
        std::push_heap(open.begin(), open.end(), later);
    };
    g[index(start)] = 0;
    push({Octile(start, goal), Octile(start, goal), static_cast<int>(index(start))});
    const size_t goalIndex = index(goal);
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        Open cur = open.back();
        open.pop_back();
        const size_t ci = static_cast<size_t>(cur.cell);
        // A cell is pushed again whenever a cheaper way to it turns up, so older, costlier entries
        // surface later and are dropped here.
        if (closed[ci]) continue;
        closed[ci] = 1;
        // Tested on removal, not when the goal is first reached, because a cheaper way could still
        // be waiting in the heap.
        if (ci == goalIndex) break;
        GridCell c{cur.cell % w, cur.cell / w};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                GridCell nb{c.x + dx, c.y + dy};
                if (!graph.IsWalkable(nb)) continue;
                if (dx != 0 && dy != 0 &&
                    (!graph.IsWalkable({c.x + dx, c.y}) || !graph.IsWalkable({c.x, c.y + dy})))
                    continue;  // no corner cutting
                const size_t ni = index(nb);
                if (closed[ni]) continue;
                float ng = g[ci] + ((dx != 0 && dy != 0) ? kDiagonal : 1.f);
                if (ng < g[ni]) {
                    g[ni] = ng;
                    parent[ni] = static_cast<int>(ci);
                    float hh = Octile(nb, goal);
                    push({ng + hh, hh, static_cast<int>(ni)});
                }
            }
    }
    if (!closed[goalIndex]) return false;
    // The start's parent stays -1, as no route can beat its cost of 0, and that ends the walk
    // back.
    for (int i = static_cast<int>(goalIndex); i >= 0; i = parent[static_cast<size_t>(i)])
        path.push_back({i % w, i / w});
    std::reverse(path.begin(), path.end());
    return true;
}

bool GridLineOfSight(const GridGraph& graph, Vec2 from, Vec2 to) {
    // Walk every cell the segment touches (a grid traversal); passing exactly through a cell
    // corner checks both cells beside it.
    const float s = graph.cellSize;
    const Rect r = graph.rect;
    // Cell units from here on: one unit is one cell, and t runs from 0 to 1 along the segment.
    float x0 = (from.x - r.x) / s, y0 = (from.y - r.y) / s;
    float x1 = (to.x - r.x) / s, y1 = (to.y - r.y) / s;
    GridCell c{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))};
    const GridCell end{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1))};
    const float dx = x1 - x0, dy = y1 - y0;
    const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    const float tDeltaX = dx != 0 ? std::fabs(1 / dx) : 1e30f;
    const float tDeltaY = dy != 0 ? std::fabs(1 / dy) : 1e30f;
    // The t at which the segment first crosses a column border. From x 2.25 to 4.25, tDeltaX is
    // 0.5 and tMaxX is 0.75 * 0.5 = 0.375, where x is 3. An axis without movement gets a huge
    // value, so the other one is stepped.
    float tMaxX =
        dx != 0 ? ((stepX > 0 ? std::floor(x0) + 1 - x0 : x0 - std::floor(x0)) * tDeltaX) : 1e30f;
    float tMaxY =
        dy != 0 ? ((stepY > 0 ? std::floor(y0) + 1 - y0 : y0 - std::floor(y0)) * tDeltaY) : 1e30f;
    // The loop tests only the cells it steps into, so the first one is tested here.
    if (!graph.IsWalkable(c)) return false;
    // The number of single-axis steps to the end cell, plus two spare; the cap stops a walk that
    // rounding has carried past that cell.
    const int maxSteps = std::abs(end.x - c.x) + std::abs(end.y - c.y) + 2;
    for (int i = 0; i < maxSteps && !(c == end); ++i) {
        if (std::fabs(tMaxX - tMaxY) < 1e-6f) {
            if (!graph.IsWalkable({c.x + stepX, c.y}) || !graph.IsWalkable({c.x, c.y + stepY}))
                return false;
            c.x += stepX;
            c.y += stepY;
            tMaxX += tDeltaX;
            tMaxY += tDeltaY;
        } else if (tMaxX < tMaxY) {
            c.x += stepX;
            tMaxX += tDeltaX;
        } else {
            c.y += stepY;
            tMaxY += tDeltaY;
        }
        if (!graph.IsWalkable(c)) return false;
    }
    return true;
}

std::vector<Vec2> FindSmoothPath(const GridGraph& graph, Vec2 from, Vec2 to) {
    GridPathBuffers buffers;
    std::vector<Vec2> out;
    FindSmoothPath(graph, from, to, buffers, out);
    return out;
}

bool FindSmoothPath(const GridGraph& graph, Vec2 from, Vec2 to, GridPathBuffers& buffers,
                    std::vector<Vec2>& out) {
    out.clear();
    GridCell start, goal;
    if (!graph.NearestWalkable(from, start) || !graph.NearestWalkable(to, goal)) return false;
    std::vector<GridCell>& cells = buffers.cells;
    // FindGridPath touches buffers.cells only through its path argument, so passing both does not
    // clash.
    if (!FindGridPath(graph, start, goal, buffers, cells)) return false;
    // Ends: the exact points when they lie on walkable cells, else the nearest cell centres.
    Vec2 first = graph.IsWalkable(graph.CellAt(from)) ? from : graph.CellCenter(start);
    Vec2 last = graph.IsWalkable(graph.CellAt(to)) ? to : graph.CellCenter(goal);
    std::vector<Vec2>& raw = buffers.raw;
    raw.clear();
    raw.push_back(first);
    // The first and last cells are left out because the end points stand in for them. When start
    // and goal share a cell, raw is just those two points.
    for (size_t i = 1; i + 1 < cells.size(); ++i)
        raw.push_back(graph.CellCenter(cells[i]));
    raw.push_back(last);
    // String pulling: from each kept point, jump to the farthest point still in sight.
    out.push_back(raw.front());
    size_t i = 0;
    while (i + 1 < raw.size()) {
        size_t j = raw.size() - 1;
        // The next point is accepted without a test, so the loop moves on every time. If point 0
        // of five sees point 3 but not 4, the result is 0, 3, 4.
        while (j > i + 1 && !GridLineOfSight(graph, raw[i], raw[j]))
            --j;
        out.push_back(raw[j]);
        i = j;
    }
    return true;
}

}  // namespace tw
