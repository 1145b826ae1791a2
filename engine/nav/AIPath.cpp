/*
 * Steers a Rigidbody2D along a planned path by setting its velocity each physics step. FixedUpdate
 * finds the body and the graph, re-plans through SearchPath when the time is up or the graph was
 * rescanned, moves waypoint_ past corners already reached, and then picks a speed. SetDestination
 * only stores the goal, so a new one takes effect at the next search.
 */
#include "engine/nav/AIPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/GridPathfinder.h"

namespace tw {

AIPath::AIPath() {
    // Room for a long path's corners from the start: an agent coming in mid-match plans at once.
    path_.reserve(64);
}

void AIPath::Awake() {
    body_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
}

void AIPath::SetDestination(Vec2 d) {
    destination_ = d;
    hasDestination_ = true;
}

void AIPath::ClearDestination() {
    hasDestination_ = false;
    path_.clear();
    reachedEnd_ = false;
}

GridGraph* AIPath::Graph() {
    GridGraph* g = graph_.Get();
    if (g && g->isActiveAndEnabled()) return g;
    // Looking for another graph walks the scenes: only at re-plan times.
    if (Time::time() < nextRepath_) return nullptr;
    g = GridGraph::Active();
    graph_ = Ref<GridGraph>(g);
    // Only a failed lookup delays the next one. When a graph is found, nextRepath_ has already
    // passed, so FixedUpdate plans on it in the same step.
    if (!g) nextRepath_ = Time::time() + repathRate;
    return g;
}

void AIPath::SearchPath() {
    nextRepath_ = Time::time() + repathRate;
    path_.clear();
    waypoint_ = 0;
    reachedEnd_ = false;
    GridGraph* g = graph_.Get();
    Rigidbody2D* rb = body_.Get();
    if (!g || !g->scanned() || !rb || !hasDestination_) return;
    pathScan_ = g->scanVersion();
    // Into the kept path, with the graph's kept search buffers: re-planning allocates nothing.
    FindSmoothPath(*g, rb->position(), destination_, g->searchBuffers(), path_);
    // Point 0 is where the path starts, so the agent heads for the next one.
    if (path_.size() > 1) waypoint_ = 1;
}

void AIPath::Hold() {
    if (Rigidbody2D* rb = body_.Get()) rb->SetVelocity({0, 0});
}

void AIPath::FixedUpdate() {
    if (!canMove) return;
    Rigidbody2D* rb = body_.Get();
    if (!rb) {
        body_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
        return;
    }
    GridGraph* g = Graph();
    if (!g || !g->scanned() || !hasDestination_) {
        path_.clear();
        Hold();
        return;
    }
    if (Time::time() >= nextRepath_ || g->scanVersion() != pathScan_) SearchPath();
    if (path_.empty()) {
        Hold();
        return;
    }
    const Vec2 pos = rb->position();
    // Stops at the last point, so waypoint_ stays a valid index and the final approach is judged
    // by endReachedDistance instead.
    while (waypoint_ + 1 < path_.size() &&
           Vec2::Distance(pos, path_[waypoint_]) < pickNextWaypointDistance)
        ++waypoint_;
    // Measured along the path, not straight to the goal, so a goal just behind a wall neither
    // brakes nor stops the agent early.
    float remaining = Vec2::Distance(pos, path_[waypoint_]);
    for (size_t i = waypoint_; i + 1 < path_.size(); ++i)
        remaining += Vec2::Distance(path_[i], path_[i + 1]);
    reachedEnd_ = waypoint_ + 1 == path_.size() && remaining <= endReachedDistance;
    if (reachedEnd_) {
        Hold();
        return;
    }
    float speed = maxSpeed;
    // With maxSpeed 5 and slowdownDistance 0.6, 0.3 left to go gives a speed of 2.5.
    if (slowdownDistance > 0) speed *= std::min(1.f, remaining / slowdownDistance);
    // Never overshoot the waypoint within one step.
    const float dt = Time::fixedDeltaTime();
    const float toWaypoint = Vec2::Distance(pos, path_[waypoint_]);
    // With 0.05 left and a step of 0.02 s the cap is 2.5, which lands on the point.
    if (waypoint_ + 1 == path_.size() && dt > 0) speed = std::min(speed, toWaypoint / dt);
    rb->SetVelocity((path_[waypoint_] - pos).Normalized() * speed);
}

}  // namespace tw
