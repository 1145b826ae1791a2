#include "engine/nav/GridGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace tw {

void GridGraph::Start() {
    if (scanOnStart && !scanned()) Scan();
}

void GridGraph::Scan() {
    width_ = std::max(1, static_cast<int>(std::ceil(rect.width / cellSize - 1e-4f)));
    height_ = std::max(1, static_cast<int>(std::ceil(rect.height / cellSize - 1e-4f)));
    walkable_.assign(static_cast<size_t>(width_ * height_), 0);
    const float radius = 0.5f * collisionDiameter * cellSize;
    // Nothing moves during the scan: bring the bodies up to their transforms once, not per cell.
    PhysicsSystem& physics = PhysicsSystem::Get();
    physics.SyncTransforms();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const bool blocked =
                physics.AnyOverlapCircle(CellCenter({x, y}), radius, obstacleMask, true);
            walkable_[static_cast<size_t>(y * width_ + x)] = blocked ? 0 : 1;
        }
    ++scanVersion_;
    // The searches' working memory at the graph's size now, not in the searches themselves.
    const size_t n = walkable_.size();
    GridPathBuffers& b = searchBuffers_;
    b.g.reserve(n);
    b.parent.reserve(n);
    b.closed.reserve(n);
    b.cells.reserve(n);
    b.raw.reserve(n);
    // The open heap keeps stale entries until they surface: a cell may sit in it several times.
    b.open.reserve(4 * n);
}

// Floor, not a plain cast: with rect.x -10 and cells of 0.5, x = -10.2 gives -0.4, which must
// become column -1 and not 0.
GridCell GridGraph::CellAt(Vec2 world) const {
    return {static_cast<int>(std::floor((world.x - rect.x) / cellSize)),
            static_cast<int>(std::floor((world.y - rect.y) / cellSize))};
}

Vec2 GridGraph::CellCenter(GridCell c) const {
    return {rect.x + (static_cast<float>(c.x) + 0.5f) * cellSize,
            rect.y + (static_cast<float>(c.y) + 0.5f) * cellSize};
}

bool GridGraph::NearestWalkable(Vec2 world, GridCell& out) const {
    // Before the first scan the clamp below would get an upper bound of -1.
    if (width_ == 0) return false;
    GridCell c = CellAt(world);
    c.x = std::clamp(c.x, 0, width_ - 1);
    c.y = std::clamp(c.y, 0, height_ - 1);
    if (IsWalkable(c)) {
        out = c;
        return true;
    }
    const int maxRing = std::max(width_, height_);
    for (int r = 1; r <= maxRing; ++r) {
        float best = 1e30f;
        bool found = false;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Only the border of the square is new; its inside was covered by the smaller
                // rings. The first ring with a walkable cell ends the search, and within it the
                // centre closest to the given point wins.
                if (std::abs(dx) != r && std::abs(dy) != r) continue;
                GridCell n{c.x + dx, c.y + dy};
                if (!IsWalkable(n)) continue;
                float d = (CellCenter(n) - world).LengthSquared();
                if (d < best) {
                    best = d;
                    out = n;
                    found = true;
                }
            }
        if (found) return true;
    }
    return false;
}

namespace {
// The first graph on and enabled at or below `g`, depth first; walked in place (an agent coming
// in looks for its graph in the middle of a match).
GridGraph* FirstActiveGraph(const GameObject& g) {
    if (!g.activeInHierarchy()) return nullptr;
    for (const auto& c : g.components())
        if (auto* graph = dynamic_cast<GridGraph*>(c.get()); graph && graph->isActiveAndEnabled())
            return graph;
    for (const auto& child : g.children())
        if (GridGraph* graph = FirstActiveGraph(*child)) return graph;
    return nullptr;
}
}  // namespace

GridGraph* GridGraph::Active() {
    GridGraph* found = nullptr;
    ForEachLoadedRoot([&](GameObject& root) {
        found = FirstActiveGraph(root);
        return found == nullptr;
    });
    return found;
}

}  // namespace tw
