#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/GridCell.h"
#include "engine/nav/GridPathBuffers.h"
#include "engine/physics/LayerMask.h"

namespace tw {

// A grid of square cells over a world rectangle. A cell is walkable when no collider of the
// obstacle layers overlaps a circle of `collisionDiameter` cells at its centre. Scan() recomputes
// it (it also runs on the graph's first frame); the graph is off when its object or it is off.
class GridGraph : public Behaviour {
public:
    Rect rect{-10, -5, 20, 10};
    float cellSize = 0.5f;
    uint32_t obstacleMask = kAllLayers;
    float collisionDiameter = 1;
    bool scanOnStart = true;

    void Start() override;
    void Scan();
    // Bumped by every scan; agents re-plan when it changes.
    uint32_t scanVersion() const { return scanVersion_; }
    bool scanned() const { return scanVersion_ > 0; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool InBounds(GridCell c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    }
    bool IsWalkable(GridCell c) const {
        return InBounds(c) && walkable_[static_cast<size_t>(c.y * width_ + c.x)] != 0;
    }
    GridCell CellAt(Vec2 world) const;
    Vec2 CellCenter(GridCell c) const;
    // The walkable cell nearest to `world` (searching outwards), or false if none is.
    bool NearestWalkable(Vec2 world, GridCell& out) const;

    // The first graph that is on in the loaded scenes: the one agents use.
    static GridGraph* Active();

    // Shared by the agents searching this graph, one search at a time.
    GridPathBuffers& searchBuffers() { return searchBuffers_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> walkable_;
    uint32_t scanVersion_ = 0;
    GridPathBuffers searchBuffers_;
};

}  // namespace tw
