// One physics frame of a match-sized world (three ragdolls of eleven bodies, three held weapons,
// walls, touching contacts, one agent re-planning) run through the engine, against the same world
// stepped with bare Box2D calls. BM_Overhead reports both and their ratio; BM_GridScan times a
// re-scan of the agent's grid in that world. Both use the Box2D the build links: the project's own
// build of Debian's source (the default), or Debian's binary library in a build configured with
// -DTW_SYSTEM_BOX2D=ON, for comparing the two.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/FighterDefinition.h"

using namespace tw;

namespace {

// Builds one arena twice from the same tables of limbs, walls, layers and start positions: once as
// engine objects, once as raw Box2D bodies. Both constructors run 50 frames before any timing, so
// the benchmarks measure a world that is already in motion. In each frame fighter 0 heads for
// fighter 1, while fighters 1 and 2 follow DrivenTarget, which depends only on fighter and frame
// number. An edit to a table reaches both worlds, but values written out in the constructors and
// in Step, such as the agent's speed of 5, have to be kept equal by hand.
constexpr float kDt = 0.02f;
constexpr int kWall = 12;

// One body of a fighter and the hinge that ties it to its parent. Center and pin are both measured
// from the pelvis, and the limits are in degrees. A parent has to come before its children in the
// table, because both worlds look it up among the bodies already made.
struct Limb {
    int parent;  // index into the table, -1: the root
    Vec2 center;
    Vec2 size;  // x = 0: circle of radius y
    Vec2 pin;
    float lower, upper;
    float mass;
};
// The game's own fighter: the root (index 0) then its limbs, positions from the pelvis.
std::vector<Limb> MakeLimbs() {
    std::vector<Limb> limbs = {{-1,
                                {0, 0},
                                {0, FighterDefinition::kRootRadius},
                                {0, 0},
                                0,
                                0,
                                FighterDefinition::kRootMass}};
    for (const LimbLayout& l : FighterDefinition::kLimbs) {
        // The root takes row 0, so a limb's index in the definition moves up by one: a parent at
        // index 2 there is row 3 here. A limb without a named parent hangs from the root.
        const int parent = l.parent.empty() ? 0 : FighterDefinition::IndexOf(l.parent) + 1;
        limbs.push_back({parent, l.center, l.size, l.pin, l.lower, l.upper, l.mass});
    }
    return limbs;
}
const std::vector<Limb> kLimbs = MakeLimbs();
// Shifted by one for the root row, so that it indexes the per-fighter list of bodies directly.
const size_t kRightHand =
    static_cast<size_t>(FighterDefinition::IndexOf(FighterDefinition::kRightHand) + 1);
struct Wall {
    Vec2 center, size;
};
// Floor, ceiling, left wall, right wall, then the obstacle. Sizes are full extents: the floor is
// centred at -7 and 1 high, so its top is at -6.5, the height kPelvisY starts from.
const std::vector<Wall> kWalls = {{{0, -7}, {26, 1}},
                                  {{0, 7}, {26, 1}},
                                  {{-12.5f, 0}, {1, 15}},
                                  {{12.5f, 0}, {1, 15}},
                                  {{0, -3}, {1.2f, 7}}};
// Pelvis of each fighter: feet on the floor, the two on the right leaning into each other, the
// walker on the same side of the obstacle so that both worlds do the same work.
constexpr float kPelvisY = -6.5f + FighterDefinition::kFeetBelowPelvis + 0.02f;
// The obstacle covers x from -0.6 to 0.6, so the walker at 2.2 has a clear straight line to its
// target at 5. The bare world's agent depends on this, as it does no path finding.
const Vec2 kPelvis[3] = {{2.2f, kPelvisY}, {5, kPelvisY}, {5.6f, kPelvisY}};
// Fighters 0 and 2 share a layer and pass through each other; both collide with fighter 1. Bodies
// of one fighter share its layer too, so its limbs and weapon do not collide among themselves.
const int kLayer[3] = {9, 8, 9};
Vec2 DrivenTarget(int fighter, int frame) {
    // The target sways up to 0.3 sideways and stays 0.3 to 0.7 above the starting pelvis. For
    // fighter 1 at frame 50, t is 1 and x is 5 + 0.3 * sin(4), about 4.77.
    float t = static_cast<float>(frame) * kDt;
    return kPelvis[fighter] + Vec2{0.3f * std::sin(t * 3 + static_cast<float>(fighter)),
                                   0.5f + 0.2f * std::cos(t * 2)};
}

// ---------------------------------------------------------------- through the engine

class Driver : public Behaviour {
public:
    int fighter = 0;
    int frame = 0;
    void FixedUpdate() override {
        // Counts before use, so the first target is that of frame 1, as in BareWorld::Step. The
        // count follows fixed updates, not calls to Frame.
        GetComponent<Rigidbody2D>()->MovePosition(DrivenTarget(fighter, ++frame));
    }
};

// Owns the engine; graph points at a component inside it and is valid only while the engine lives.
struct EngineWorld {
    std::unique_ptr<Engine> engine;
    GridGraph* graph = nullptr;
    EngineWorld() {
        // Stays off until the destructor, so that log output does not add to the timed frames.
        Log::SetStderrEnabled(false);
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>(kDt));
        Physics2D::SetLayerName(kWall, "Wall");
        Physics2D::IgnoreLayerCollision(8, 8);
        Physics2D::IgnoreLayerCollision(9, 9);
        GameObject& arena = GameObject::Create("Arena");
        for (const Wall& w : kWalls) {
            GameObject& g = arena.CreateChild("wall");
            g.transform().SetPosition(w.center);
            g.AddComponent<BoxCollider2D>(w.size);
            g.SetLayer(kWall);
        }
        auto& graph = arena.AddComponent<GridGraph>();
        this->graph = &graph;
        // Exactly the space inside the outer walls: x from -12 to 12, y from -6.5 to 6.5.
        graph.rect = {-12, -6.5f, 24, 13};
        // Only walls block cells; the fighters' layers are left out, so the agent's own body does
        // not make its surroundings impassable.
        graph.obstacleMask = LayerBit(kWall);
        graph.collisionDiameter = 4;
        std::vector<GameObject*> roots;
        for (int f = 0; f < 3; ++f) {
            std::vector<GameObject*> made;
            for (const Limb& l : kLimbs) {
                // Each limb is a child of its parent limb, so the transform hierarchy mirrors the
                // joints and is as deep as the ragdoll.
                GameObject& g = l.parent < 0
                                    ? GameObject::Create("Fighter")
                                    : made[static_cast<size_t>(l.parent)]->CreateChild("limb");
                g.transform().SetPosition(kPelvis[f] + l.center);
                auto& rb = g.AddComponent<Rigidbody2D>();
                rb.SetMass(l.mass);
                if (l.size.x == 0)
                    g.AddComponent<CircleCollider2D>(l.size.y);
                else
                    g.AddComponent<BoxCollider2D>(l.size);
                if (l.parent >= 0) {
                    auto& h = g.AddComponent<HingeJoint2D>();
                    h.SetConnectedBody(
                        made[static_cast<size_t>(l.parent)]->GetComponent<Rigidbody2D>());
                    // The anchor is relative to the limb's own centre, while the table measures
                    // both from the pelvis. The plain difference is enough because limbs are
                    // created unrotated.
                    h.SetAnchor(l.pin - l.center);
                    h.SetUseLimits(true);
                    h.SetLimits({l.lower, l.upper});
                } else {
                    // The root is steered, so gravity must not pull it down between moves; the
                    // limbs keep their weight and hang from it.
                    rb.SetGravityScale(0);
                }
                g.SetLayer(kLayer[f]);
                made.push_back(&g);
            }
            GameObject& hand = *made[kRightHand];
            GameObject& weapon = hand.CreateChild("Weapon");
            weapon.transform().SetPosition(hand.transform().position() + Vec2{0.35f, -0.25f});
            weapon.AddComponent<Rigidbody2D>().SetMass(0.3f);
            weapon.AddComponent<BoxCollider2D>(Vec2{0.9f, 0.1f});
            weapon.AddComponent<FixedJoint2D>().SetConnectedBody(hand.GetComponent<Rigidbody2D>());
            weapon.SetLayer(kLayer[f]);
            roots.push_back(made[0]);
        }
        // Fighter 0 walks towards fighter 1; the other two are steered like the player.
        auto& ai = roots[0]->AddComponent<AIPath>();
        ai.maxSpeed = 5;
        roots[0]->AddComponent<AIDestinationSetter>().target =
            Ref<Transform>(roots[1]->transform());
        for (int f = 1; f < 3; ++f)
            roots[static_cast<size_t>(f)]->AddComponent<Driver>().fighter = f;
        // 50 frames of 0.02 s make one simulated second.
        for (int i = 0; i < 50; ++i)
            engine->Frame();  // settle into resting contacts
    }
    ~EngineWorld() {
        // The engine goes first, while logging is still off, so that its teardown prints nothing.
        engine.reset();
        Log::SetStderrEnabled(true);
    }
};

// ---------------------------------------------------------------- bare Box2D

struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bodies;
    b2Body* roots[3] = {};
    // Starts at the number of settling steps, which Step subtracts again, so the first drive
    // target is that of frame 1.
    int frame = 50;
    std::vector<b2Vec2> path;  // the agent's straight-line stand-in

    static void SetMass(b2Body* b, float mass) {
        b2MassData md;
        b->GetMassData(&md);
        // Scales the inertia by the same factor as the mass, keeping the shape's mass
        // distribution. The 0.9 by 0.1 weapon has mass 0.09 at density 1, so for 0.3 the factor is
        // about 3.33.
        const float k = mass / md.mass;
        md.mass = mass;
        md.I *= k;
        b->SetMassData(&md);
    }
    BareWorld() {
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position.Set(w.center.x, w.center.y);
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half extents: the 26 by 1 floor becomes 13 and 0.5.
            box.SetAsBox(w.size.x / 2, w.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            fd.filter.categoryBits = 1u << kWall;
            b->CreateFixture(&fd);
        }
        for (int f = 0; f < 3; ++f) {
            std::vector<b2Body*> made;
            const uint16_t cat = static_cast<uint16_t>(1u << kLayer[f]);
            auto makeBody = [&](Vec2 pos, Vec2 size, float mass) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(pos.x, pos.y);
                def.angularDamping = 0.05f;
                b2Body* b = world.CreateBody(&def);
                b2FixtureDef fd;
                // Both shapes are declared outside the branch because the fixture definition only
                // points at one, and it must live until CreateFixture has cloned it.
                b2CircleShape circle;
                b2PolygonShape box;
                if (size.x == 0) {
                    circle.m_radius = size.y;
                    fd.shape = &circle;
                } else {
                    box.SetAsBox(size.x / 2, size.y / 2);
                    fd.shape = &box;
                }
                // Gives the body a mass and an inertia from its shape, which SetMass then needs as
                // its starting point.
                fd.density = 1;
                fd.friction = 0.4f;
                fd.filter.categoryBits = cat;
                // Everything but the fighter's own category, the counterpart of the ignored layer
                // pairs in EngineWorld. Layer 9 gives category 0x200 and mask 0xFDFF.
                fd.filter.maskBits = static_cast<uint16_t>(0xFFFF & ~cat);
                b->CreateFixture(&fd);
                SetMass(b, mass);
                bodies.push_back(b);
                return b;
            };
            for (const Limb& l : kLimbs) {
                b2Body* b = makeBody(kPelvis[f] + l.center, l.size, l.mass);
                if (l.parent >= 0) {
                    b2Body* p = made[static_cast<size_t>(l.parent)];
                    b2RevoluteJointDef jd;
                    // Initialize wants the anchor in world coordinates, so the pelvis position is
                    // added to the pin.
                    b2Vec2 pin(kPelvis[f].x + l.pin.x, kPelvis[f].y + l.pin.y);
                    jd.Initialize(p, b, pin);
                    jd.enableLimit = true;
                    // Box2D takes radians; the table holds degrees.
                    jd.lowerAngle = l.lower * b2_pi / 180;
                    jd.upperAngle = l.upper * b2_pi / 180;
                    world.CreateJoint(&jd);
                } else {
                    b->SetGravityScale(0);
                }
                made.push_back(b);
            }
            b2Body* hand = made[kRightHand];
            b2Vec2 hp = hand->GetPosition();
            b2Body* weapon = makeBody({hp.x + 0.35f, hp.y - 0.25f}, {0.9f, 0.1f}, 0.3f);
            b2WeldJointDef wd;
            wd.Initialize(hand, weapon, weapon->GetPosition());
            world.CreateJoint(&wd);
            roots[f] = made[0];
        }
        for (int i = 0; i < 50; ++i)
            Step();
    }
    void MoveTo(b2Body* b, Vec2 target) {
        b2Vec2 saved = b->GetLinearVelocity();
        // The velocity that covers the remaining distance in exactly one step: 0.1 away gives 0.1
        // / 0.02 = 5 units per second. Gravity and damping are cleared below so that neither
        // alters it; joints and contacts still can.
        b->SetLinearVelocity(
            b2Vec2((target.x - b->GetPosition().x) / kDt, (target.y - b->GetPosition().y) / kDt));
        b->SetGravityScale(0);
        b->SetLinearDamping(0);
        (void)saved;
    }
    // Advances one frame and returns a sum over the poses, which callers hand to DoNotOptimize so
    // that the reads are not removed.
    float Step() {
        ++frame;
        // The agent heads straight for its target; the others are moved as MovePosition does.
        b2Vec2 d = roots[1]->GetPosition() - roots[0]->GetPosition();
        // Normalize returns the old length and leaves d a unit vector. Within 0.2 of the target
        // the agent stops, which also covers coinciding positions.
        float len = d.Normalize();
        roots[0]->SetLinearVelocity(len > 0.2f ? 5.f * d : b2Vec2_zero);
        b2Vec2 saved[3];
        for (int f = 1; f < 3; ++f) {
            // Saved before MoveTo overwrites it and put back after the step, so that the drive
            // velocity lasts for one step and does not carry the body on afterwards.
            saved[f] = roots[f]->GetLinearVelocity();
            MoveTo(roots[f], DrivenTarget(f, frame - 50));
        }
        world.Step(kDt, 8, 3);
        for (int f = 1; f < 3; ++f)
            roots[f]->SetLinearVelocity(saved[f]);
        // Read every pose, as a renderer would.
        float sum = 0;
        // Limbs and weapons only; the walls are not in this list.
        for (b2Body* b : bodies)
            sum += b->GetPosition().x + b->GetAngle();
        return sum;
    }
};

void BM_EngineFrame(benchmark::State& state) {
    // Construction and settling happen before the loop and are not timed.
    EngineWorld w;
    for (auto _ : state)
        w.engine->Frame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// A full re-scan of the arena's grid with the fighters in it: one overlap test per cell.
void BM_GridScan(benchmark::State& state) {
    EngineWorld w;
    for (auto _ : state) {
        // No frame runs between scans, so each one sees the bodies in the same places.
        w.graph->Scan();
        benchmark::DoNotOptimize(w.graph->scanVersion());
    }
    // Lets the time per scan be turned into a time per cell.
    state.counters["cells"] = w.graph->width() * w.graph->height();
}
BENCHMARK(BM_GridScan)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
    BareWorld w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Step());
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Both worlds alive in the same run, timed frame by frame in alternation.
void BM_Overhead(benchmark::State& state) {
    EngineWorld e;
    BareWorld b;
    using clock = std::chrono::steady_clock;
    double engineSeconds = 0, bareSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // The middle reading ends the engine's share and starts the bare one. Alternating within
        // one loop exposes both sides to the same changes in machine load, which separate runs
        // would not.
        auto t0 = clock::now();
        e.engine->Frame();
        auto t1 = clock::now();
        benchmark::DoNotOptimize(b.Step());
        auto t2 = clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    // Without a frame the averages below would divide by zero.
    if (frames == 0) return;
    state.counters["engine_ms"] = engineSeconds / static_cast<double>(frames) * 1e3;
    state.counters["bare_ms"] = bareSeconds / static_cast<double>(frames) * 1e3;
    // A ratio of total times, so 3 means the engine's frame costs three times the bare step.
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
    // The two worlds should be doing the same work: touching contacts at the end of the run.
    auto touching = [](b2World& w) {
        int n = 0;
        // The list also holds pairs whose bounding boxes merely overlap, so only those really
        // touching are counted.
        for (b2Contact* c = w.GetContactList(); c; c = c->GetNext())
            n += c->IsTouching() ? 1 : 0;
        return n;
    };
    PhysicsSystem* sys = e.engine->GetSystem<PhysicsSystem>();
    if (sys && sys->worldCount() > 0)
        state.counters["engine_touching"] =
            touching(sys->FindWorld(SceneManager::GetActiveScene().handle())->world());
    state.counters["bare_touching"] = touching(b.world);
}
// The two seconds cover both worlds together, as each iteration runs one frame of each.
BENCHMARK(BM_Overhead)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
