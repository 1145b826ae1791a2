#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// Walks the Rigidbody2D on its object to `destination` over the active GridGraph, by setting the
// body's velocity every physics step. With `canMove` false it leaves the body alone (others may
// be pushing it); with no graph on, no destination or at the end of its path it holds the body
// still.
class AIPath : public Behaviour {
public:
    AIPath();
    bool canMove = true;
    float maxSpeed = 5;
    float repathRate = 0.5f;          // seconds between path searches
    float endReachedDistance = 0.2f;  // stop this close to the destination
    float slowdownDistance = 0.6f;    // brake over this last stretch
    float pickNextWaypointDistance = 0.3f;

    Vec2 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    void SetDestination(Vec2 d);
    void ClearDestination();

    bool hasPath() const { return !path_.empty(); }
    bool reachedEndOfPath() const { return reachedEnd_; }
    const std::vector<Vec2>& path() const { return path_; }
    // Plans again now (otherwise every repathRate seconds, and after the graph is rescanned).
    void SearchPath();

    void Awake() override;
    void FixedUpdate() override;

private:
    GridGraph* Graph();
    void Hold();

    Ref<Rigidbody2D> body_;
    Ref<GridGraph> graph_;
    Vec2 destination_;
    bool hasDestination_ = false;
    std::vector<Vec2> path_;
    size_t waypoint_ = 0;
    bool reachedEnd_ = false;
    double nextRepath_ = -1;
    uint32_t pathScan_ = 0;
};

}  // namespace tw
