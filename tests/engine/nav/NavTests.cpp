/*
 * Tests navigation from the grid up: scanning obstacles into cells, searching and smoothing paths,
 * and agents that walk their physics bodies along them. Most tests share one arena with a wall,
 * whose colliders the graph reads through a layer mask when it scans. A target feeds the agent's
 * destination, the agent plans on the graph and sets its body's velocity, and stepping the app
 * moves it. Tests that query the graph directly call Scan first, and again after changing
 * obstacles.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/physics/Physics2D.h"
#include "engine/testing/PhysicsTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;
using tw::testing::MakeBox;

namespace {
constexpr int kObstacleLayer = 6;

// A 20 x 10 arena with a wall across the middle that leaves a gap at the top.
struct Arena {
    // Both belong to the scene of the running TestApp, so they must not be used after it is gone.
    GridGraph* graph;
    GameObject* wall;
};
// The wall is centred on (0, -1) and is 1 by 8, so it covers x from -0.5 to 0.5 and y from -5 to
// 3. The arena reaches up to 5, which leaves the gap between 3 and 5. Gravity is off because the
// plane is seen from above and agents must not fall. The graph is set up but not scanned here.
Arena MakeArena(bool wallActive = true) {
    Physics2D::SetGravity({0, 0});
    GameObject& wall = MakeBox("wall", {0, -1}, {1, 8}, RigidbodyType2D::Static);
    wall.SetLayer(kObstacleLayer);
    wall.SetActive(wallActive);
    GameObject& g = GameObject::Create("graph");
    auto& graph = g.AddComponent<GridGraph>();
    graph.rect = {-10, -5, 20, 10};
    graph.cellSize = 0.5f;
    graph.obstacleMask = LayerBit(kObstacleLayer);
    return {&graph, &wall};
}

// Tests the line of sight along each leg. A path of fewer than two points has no legs and passes,
// so callers check the size as well. Writing i + 1 on the left keeps an empty path from
// underflowing the unsigned size.
bool PathAvoids(const GridGraph& graph, const std::vector<Vec2>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (!GridLineOfSight(graph, path[i], path[i + 1])) return false;
    return true;
}

// The target's transform must outlive this call only as a Ref; the destination setter follows it
// and hands its position to AIPath.
GameObject& MakeAgent(Vec2 at, Transform* target) {
    GameObject& agent = tw::testing::MakeBall("agent", at, 0.3f);
    agent.AddComponent<AIPath>().maxSpeed = 4;
    agent.AddComponent<AIDestinationSetter>().target = Ref<Transform>(target);
    return agent;
}
}  // namespace

TEST(GridGraph, ScanMarksCellsUnderObstaclesOnly) {
    TestApp app;
    Arena a = MakeArena();
    MakeBox("not an obstacle", {5, 0}, {2, 2}, RigidbodyType2D::Static);  // other layer
    a.graph->Scan();
    // 20 / 0.5 = 40 columns and 10 / 0.5 = 20 rows.
    EXPECT_EQ(a.graph->width(), 40);
    EXPECT_EQ(a.graph->height(), 20);
    EXPECT_FALSE(a.graph->IsWalkable(a.graph->CellAt({0, 0})));
    // Just below the wall's top at 3, while the next probe at 4 lies in the gap.
    EXPECT_FALSE(a.graph->IsWalkable(a.graph->CellAt({0, 2.9f})));
    EXPECT_TRUE(a.graph->IsWalkable(a.graph->CellAt({0, 4})));
    EXPECT_TRUE(a.graph->IsWalkable(a.graph->CellAt({5, 0})));
    EXPECT_TRUE(a.graph->IsWalkable(a.graph->CellAt({-5, 0})));
}

TEST(GridGraph, ScanSeesObstaclesMovedInCodeSinceTheLastStep) {
    TestApp app;
    Arena a = MakeArena();
    app.Step();
    // No step follows the move, so Scan itself has to bring the physics world up to date.
    // Otherwise it would still find the wall at x = 0.
    a.wall->transform().SetPosition({5, -1});
    a.graph->Scan();
    EXPECT_TRUE(a.graph->IsWalkable(a.graph->CellAt({0, 0})));
    EXPECT_FALSE(a.graph->IsWalkable(a.graph->CellAt({5, 0})));
    EXPECT_FALSE(a.graph->IsWalkable(a.graph->CellAt({5, 2.9f})));
    EXPECT_TRUE(a.graph->IsWalkable(a.graph->CellAt({5, 4})));
}

TEST(GridPathfinder, GoesAroundTheObstacleWithoutCuttingCorners) {
    TestApp app;
    Arena a = MakeArena();
    a.graph->Scan();
    std::vector<Vec2> path = FindSmoothPath(*a.graph, {-5, -3}, {5, -3});
    ASSERT_GE(path.size(), 3u);
    // The ends must be the exact points asked for. They lie on cell borders, so a path made of
    // cell centres alone would fail here.
    EXPECT_EQ(path.front(), Vec2(-5, -3));
    EXPECT_EQ(path.back(), Vec2(5, -3));
    EXPECT_TRUE(PathAvoids(*a.graph, path));
    float top = -10;
    for (Vec2 p : path)
        top = std::max(top, p.y);
    EXPECT_GT(top, 3);  // over the wall's top end
    // Smoothing leaves only the corners: few points, none of them needless.
    EXPECT_LE(path.size(), 5u);

    // Two blocked cells touching at a corner: no diagonal squeeze between them.
    GridGraph& g = *a.graph;
    MakeBox("b1", g.CellCenter({30, 10}), {0.5f, 0.5f}, RigidbodyType2D::Static)
        .SetLayer(kObstacleLayer);
    MakeBox("b2", g.CellCenter({31, 11}), {0.5f, 0.5f}, RigidbodyType2D::Static)
        .SetLayer(kObstacleLayer);
    g.collisionDiameter = 0.5f;
    g.Scan();
    // Start and goal are the two free cells of a 2 x 2 block whose other diagonal is blocked. A
    // squeeze between the boxes would be a path of just 2 cells, so the right one has to be
    // longer.
    std::vector<GridCell> cells = FindGridPath(g, {30, 11}, {31, 10});
    ASSERT_FALSE(cells.empty());
    EXPECT_GT(cells.size(), 2u);
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
        GridCell p = cells[i], q = cells[i + 1];
        // Both coordinates change, so the step is diagonal and the two cells beside it must be
        // free. A step from (3, 4) to (4, 5) needs (4, 4) and (3, 5).
        if (p.x != q.x && p.y != q.y) {
            EXPECT_TRUE(g.IsWalkable({q.x, p.y}) && g.IsWalkable({p.x, q.y}));
        }
    }
    EXPECT_TRUE(FindGridPath(g, {0, 0}, g.CellAt({0, 0})).empty());  // goal inside the wall
}

TEST(AIPath, WalksItsBodyAroundTheObstacleToTheTarget) {
    TestApp app;
    MakeArena();
    GameObject& target = GameObject::Create("target");
    target.transform().SetPosition({5, -3});
    GameObject& agent = MakeAgent({-5, -3}, &target.transform());
    auto* ai = agent.GetComponent<AIPath>();
    bool touchedWall = false;
    bool arrived = app.RunUntil(
        [&] {
            Vec2 p = agent.transform().position();
            // Half the wall's width plus the ball's radius: a centre closer than 0.8 to x = 0 and
            // below the top at 3 would overlap the wall. The condition of RunUntil doubles as a
            // probe along the way.
            if (std::abs(p.x) < 0.5f + 0.3f && p.y < 3) touchedWall = true;
            return ai->reachedEndOfPath();
        },
        60 * 10);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(touchedWall);
    EXPECT_LT(Vec2::Distance(agent.transform().position(), {5, -3}), 0.3f);
    app.Step(5);
    // With gravity off nothing else would stop the body soon, so the agent has to take its speed
    // away on arrival.
    EXPECT_LT(agent.GetComponent<Rigidbody2D>()->velocity().Length(), 1e-3f);  // holds at the end
}

TEST(AIPath, PlansAgainAfterAnObstacleIsSwitchedOnAndTheGraphRescanned) {
    TestApp app;
    Arena a = MakeArena(false);
    GameObject& target = GameObject::Create("target");
    target.transform().SetPosition({6, -3});
    GameObject& agent = MakeAgent({-6, -3}, &target.transform());
    auto* ai = agent.GetComponent<AIPath>();
    ai->repathRate = 100;  // only the rescan may trigger the new plan
    app.Step(3);
    ASSERT_TRUE(ai->hasPath());
    // Two points are just the start and the target, which is possible because the wall is still
    // switched off.
    EXPECT_EQ(ai->path().size(), 2u);  // straight across
    a.wall->SetActive(true);
    a.graph->Scan();
    // A single step must be enough for the agent to notice the new scan and plan again.
    app.Step(1);
    ASSERT_TRUE(ai->hasPath());
    EXPECT_GT(ai->path().size(), 2u);
    EXPECT_TRUE(PathAvoids(*a.graph, ai->path()));
    EXPECT_TRUE(app.RunUntil([&] { return ai->reachedEndOfPath(); }, 60 * 10));
}

TEST(AIPath, StopsDrivingWhenCanMoveIsOffAndHoldsStillWhenTheGraphIsOff) {
    TestApp app;
    Arena a = MakeArena();
    GameObject& target = GameObject::Create("target");
    // Straight above the agent and on the same side of the wall, so driving shows up in the y
    // velocity alone.
    target.transform().SetPosition({-5, 3});
    GameObject& agent = MakeAgent({-5, -3}, &target.transform());
    auto* ai = agent.GetComponent<AIPath>();
    auto* rb = agent.GetComponent<Rigidbody2D>();
    app.Step(20);
    EXPECT_GT(rb->velocity().y, 1);

    // canMove off: the agent leaves the body alone (a knock-back set now survives).
    ai->canMove = false;
    // Set at a right angle to the way to the target. If the agent still drove the body, y would
    // change, and if it braked, x would.
    rb->SetVelocity({-1, 0});
    Vec2 before = agent.transform().position();
    app.Step(30);
    EXPECT_NEAR(rb->velocity().x, -1, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    EXPECT_NEAR(agent.transform().position().y, before.y, 1e-3f);

    // Back on, then the graph's object is switched off: the agent holds the body still.
    ai->canMove = true;
    app.Step(20);
    EXPECT_GT(rb->velocity().Length(), 1);
    a.graph->gameObject().SetActive(false);
    // Gives the agent time to notice that the graph is off before the position to hold is taken.
    app.Step(2);
    Vec2 held = agent.transform().position();
    app.Step(30);
    EXPECT_LT(Vec2::Distance(agent.transform().position(), held), 1e-3f);
    EXPECT_FALSE(ai->hasPath());
    // And walks on once the graph is back.
    a.graph->gameObject().SetActive(true);
    EXPECT_TRUE(app.RunUntil([&] { return ai->reachedEndOfPath(); }, 60 * 10));
}

TEST(GridPathfinder, KeptBuffersFindWhatFreshOnesFind) {
    TestApp app;
    Arena a = MakeArena();
    a.graph->Scan();
    GameObject& small = GameObject::Create("small graph");
    auto& coarse = small.AddComponent<GridGraph>();
    // 12 x 8 cells of size 1, against 40 x 20 in the arena: going from one graph to the other
    // makes the kept buffers face a different cell count in both directions.
    coarse.rect = {-6, -4, 12, 8};
    coarse.cellSize = 1;
    coarse.obstacleMask = LayerBit(kObstacleLayer);
    coarse.Scan();
    struct Case {
        GridGraph* graph;
        Vec2 from, to;
    };
    // Long and short searches, both ways, an unreachable goal and a second graph of another
    // size, all through one set of buffers: nothing of a search may leak into the next.
    const Case cases[] = {
        {a.graph, {-5, -3}, {5, -3}}, {a.graph, {5, -3}, {-5, -3}}, {a.graph, {-9, 4}, {9, -4}},
        {a.graph, {-1, 0}, {-2, 0}},  {&coarse, {-5, -3}, {5, -3}}, {a.graph, {-5, 4}, {5, 4}},
        {&coarse, {5, 3}, {-5, -3}},
    };
    GridPathBuffers buffers;
    // Starts with a point that no search returns, so a call that leaves old output in place is
    // caught. From then on each case finds the previous result in it.
    std::vector<Vec2> path{{99, 99}};
    for (const Case& c : cases) {
        const bool found = FindSmoothPath(*c.graph, c.from, c.to, buffers, path);
        // The overload without buffers gives the reference, as it takes no state over from the
        // caller.
        EXPECT_EQ(path, FindSmoothPath(*c.graph, c.from, c.to));
        EXPECT_EQ(found, !path.empty());
    }
    // A blocked goal: false and an empty path, whatever the buffers held before.
    GridGraph& g = *a.graph;
    // Filled beforehand for the same reason: a failed search has to clear it.
    std::vector<GridCell> cells{{1, 1}};
    EXPECT_FALSE(FindGridPath(g, g.CellAt({-5, -3}), g.CellAt({0, 0}), buffers, cells));
    EXPECT_TRUE(cells.empty());
    // Comes right after a failed search through the same buffers, which must not spoil this one.
    EXPECT_TRUE(FindGridPath(g, g.CellAt({-5, -3}), g.CellAt({5, -3}), buffers, cells));
    EXPECT_EQ(cells, FindGridPath(g, g.CellAt({-5, -3}), g.CellAt({5, -3})));
}
