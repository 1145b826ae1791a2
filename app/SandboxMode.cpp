#include "app/SandboxMode.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace tw;

namespace {

// The game's layers, as the sandbox uses them.
constexpr int kPlayerLayer = 8, kEnemyLayer = 9, kFreeWeaponLayer = 10, kDeathLayer = 11,
              kWallLayer = 12;

void DefineLayers() {
    Physics2D::SetLayerName(kPlayerLayer, "Player");
    Physics2D::SetLayerName(kEnemyLayer, "Enemy");
    Physics2D::SetLayerName(kFreeWeaponLayer, "FreeWeapon");
    Physics2D::SetLayerName(kDeathLayer, "Death");
    Physics2D::SetLayerName(kWallLayer, "Wall");
    // A fighter's own limbs overlap at the joints: same-side limbs do not collide.
    Physics2D::IgnoreLayerCollision(kPlayerLayer, kPlayerLayer);
    Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    Physics2D::IgnoreLayerCollision(kDeathLayer, kDeathLayer);
}

void SetLayerRecursive(GameObject& g, int layer) {
    g.SetLayer(layer);
    for (auto& c : g.children())
        SetLayerRecursive(*c, layer);
}

class SandboxController;

// On every limb: reports the first touch between the two ragdolls.
class RagdollLimb : public Behaviour {
public:
    int ragdoll = 0;
    Ref<SandboxController> controller;
    void OnCollisionEnter2D(const Collision2D& c) override;
};

class SandboxController : public Behaviour {
public:
    Ref<Rigidbody2D> draggedRoot;
    Ref<GameObject> walker;
    Ref<GameObject> weapon;
    Ref<GameObject> arena;
    Vec2 holdPosition;
    bool met = false;

    void ReportMeeting() {
        if (met) return;
        met = true;
        Log::Info("Sandbox: ragdolls met");
    }

    void Update() override {
        for (const PointerEvent& e : Input::PointerEvents()) {
            if (e.id != 0) continue;
            Vec2 world = ScreenToWorld(e.position);
            if (e.phase == PointerPhase::Down) {
                if (Collider2D* hit = Physics2D::OverlapCircle(world, 0.3f, LayerBit(kPlayerLayer)))
                    dragging_ = hit->attachedRigidbody() != nullptr;
            } else if (e.phase == PointerPhase::Up) {
                dragging_ = false;
            }
            if (dragging_) holdPosition = world;
        }
        if (Input::GetKeyDown(KeyCode::W)) DropWeapon();
        if (Input::GetKeyDown(KeyCode::S)) Scatter();
    }

    void FixedUpdate() override {
        // The dragged ragdoll floats where it was put, as a steered fighter does.
        Rigidbody2D* root = draggedRoot.Get();
        if (!root) return;
        Vec2 from = root->position();
        Vec2 step = holdPosition - from;
        // Stay well below Box2D's 2 units per step.
        const float maxStep = 1.0f;
        if (step.Length() > maxStep) step = step.Normalized() * maxStep;
        root->MovePosition(from + step);
    }

private:
    // TODO(lead): use the render module's camera once it is wired into the sandbox:
    //   if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(screen);
    // Until then a fixed 1280 x 720 view of the arena (13.5 units high, centred on the origin).
    static Vec2 ScreenToWorld(Vec2 screen) {
        const float pixelsPerUnit = 720.f / 13.5f;
        return {(screen.x - 640.f) / pixelsPerUnit, (360.f - screen.y) / pixelsPerUnit};
    }

    void DropWeapon() {
        GameObject* w = weapon.Get();
        if (!w) return;
        auto* joint = w->GetComponent<FixedJoint2D>();
        if (!joint || !joint->enabled()) return;
        joint->SetConnectedBody(nullptr);
        joint->SetEnabled(false);
        if (GameObject* a = arena.Get()) w->transform().SetParent(&a->transform());
        SetLayerRecursive(*w, kFreeWeaponLayer);
        Log::Info("Sandbox: weapon dropped");
    }

    void Scatter() {
        GameObject* w = walker.Get();
        if (!w) return;
        if (auto* ai = w->GetComponent<AIPath>()) ai->canMove = false;
        for (HingeJoint2D* j : w->GetComponentsInChildren<HingeJoint2D>()) {
            j->SetEnabled(false);
            if (auto* rb = j->GetComponent<Rigidbody2D>()) {
                Vec2 dir{Random::Shared().Range(-1.f, 1.f), Random::Shared().Range(-1.f, 1.f)};
                rb->SetVelocity(dir.Normalized() * 10);
            }
        }
        SetLayerRecursive(*w, kDeathLayer);
        Log::Info("Sandbox: ragdoll scattered");
    }

    bool dragging_ = false;
};

void RagdollLimb::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* other = c.gameObject.Get();
    if (!other) return;
    auto* limb = other->GetComponent<RagdollLimb>();
    if (limb && limb->ragdoll != ragdoll)
        if (SandboxController* s = controller.Get()) s->ReportMeeting();
}

struct LimbSpec {
    const char* name;
    const char* parent;  // empty: the root
    Vec2 center;         // from the pelvis
    Vec2 size;           // box; x = 0: a circle of radius size.y
    Vec2 pin;            // hinge point, from the pelvis
    float lower, upper;  // hinge limits, degrees
};

// A stick figure of eleven bodies standing on its pelvis (the root).
const std::vector<LimbSpec>& Limbs() {
    static const std::vector<LimbSpec> limbs = {
        {"Torso", "", {0, 0.45f}, {0.3f, 0.8f}, {0, 0.05f}, -20, 20},
        {"Head", "Torso", {0, 1.1f}, {0, 0.22f}, {0, 0.88f}, -35, 35},
        {"UpperArmL", "Torso", {-0.05f, 0.55f}, {0.14f, 0.5f}, {-0.05f, 0.8f}, -160, 160},
        {"LowerArmL", "UpperArmL", {-0.05f, 0.05f}, {0.12f, 0.5f}, {-0.05f, 0.3f}, 0, 145},
        {"UpperArmR", "Torso", {0.05f, 0.55f}, {0.14f, 0.5f}, {0.05f, 0.8f}, -160, 160},
        {"LowerArmR", "UpperArmR", {0.05f, 0.05f}, {0.12f, 0.5f}, {0.05f, 0.3f}, 0, 145},
        {"UpperLegL", "", {-0.08f, -0.3f}, {0.16f, 0.55f}, {-0.08f, -0.05f}, -100, 30},
        {"LowerLegL", "UpperLegL", {-0.08f, -0.85f}, {0.14f, 0.55f}, {-0.08f, -0.58f}, -140, 0},
        {"UpperLegR", "", {0.08f, -0.3f}, {0.16f, 0.55f}, {0.08f, -0.05f}, -100, 30},
        {"LowerLegR", "UpperLegR", {0.08f, -0.85f}, {0.14f, 0.55f}, {0.08f, -0.58f}, -140, 0},
    };
    return limbs;
}

GameObject& MakeRagdoll(const std::string& name, Vec2 pelvis, int layer, int id,
                        SandboxController& controller) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(pelvis);
    auto& rootBody = root.AddComponent<Rigidbody2D>();
    rootBody.SetGravityScale(0);
    rootBody.SetMass(2);
    rootBody.SetAngularDrag(5);
    root.AddComponent<CircleCollider2D>(0.15f);
    auto tag = [&](GameObject& g) {
        auto& limb = g.AddComponent<RagdollLimb>();
        limb.ragdoll = id;
        limb.controller = Ref<SandboxController>(controller);
    };
    tag(root);
    std::vector<GameObject*> made;
    auto find = [&](const std::string& n) -> GameObject* {
        for (GameObject* g : made)
            if (g->name() == n) return g;
        return &root;
    };
    for (const LimbSpec& s : Limbs()) {
        GameObject* parent = find(s.parent);
        GameObject& limb = parent->CreateChild(s.name);
        limb.transform().SetPosition(pelvis + s.center);
        auto& body = limb.AddComponent<Rigidbody2D>();
        body.SetMass(s.size.x == 0 ? 0.5f : 0.4f);
        body.SetAngularDrag(1);
        if (s.size.x == 0)
            limb.AddComponent<CircleCollider2D>(s.size.y);
        else
            limb.AddComponent<BoxCollider2D>(s.size);
        auto& hinge = limb.AddComponent<HingeJoint2D>();
        hinge.SetConnectedBody(parent->GetComponent<Rigidbody2D>());
        hinge.SetAnchor(s.pin - s.center);
        hinge.SetUseLimits(true);
        hinge.SetLimits({s.lower, s.upper});
        tag(limb);
        made.push_back(&limb);
    }
    SetLayerRecursive(root, layer);
    return root;
}

GameObject& MakeWall(GameObject& arena, const std::string& name, Vec2 center, Vec2 size) {
    GameObject& wall = arena.CreateChild(name);
    wall.transform().SetPosition(center);
    wall.AddComponent<BoxCollider2D>(size);
    wall.SetLayer(kWallLayer);
    return wall;
}

void BuildSandbox(Scene&) {
    DefineLayers();
    GameObject& arena = GameObject::Create("Arena");
    // 24 x 13 units inside the walls.
    MakeWall(arena, "Floor", {0, -7}, {26, 1});
    MakeWall(arena, "Ceiling", {0, 7}, {26, 1});
    MakeWall(arena, "WallL", {-12.5f, 0}, {1, 15});
    MakeWall(arena, "WallR", {12.5f, 0}, {1, 15});
    MakeWall(arena, "Obstacle", {0, -3}, {1.2f, 7});

    auto& graph = arena.AddComponent<GridGraph>();
    graph.rect = {-12, -6.5f, 24, 13};
    graph.cellSize = 0.5f;
    graph.obstacleMask = LayerBit(kWallLayer);
    graph.collisionDiameter = 4;  // the limbs hang about a metre around the pelvis

    GameObject& control = GameObject::Create("Sandbox");
    auto& controller = control.AddComponent<SandboxController>();
    controller.arena = Ref<GameObject>(arena);

    GameObject& player = MakeRagdoll("Player", {7, -2}, kPlayerLayer, 1, controller);
    controller.draggedRoot = Ref<Rigidbody2D>(player.GetComponent<Rigidbody2D>());
    controller.holdPosition = {7, -2};

    // The player holds a stick in the right hand.
    Transform* handTransform = player.transform().Find("Torso/UpperArmR/LowerArmR");
    if (GameObject* hand = handTransform ? &handTransform->gameObject() : nullptr) {
        GameObject& weapon = hand->CreateChild("Weapon");
        weapon.transform().SetPosition(hand->transform().position() + Vec2{0.35f, -0.25f});
        auto& body = weapon.AddComponent<Rigidbody2D>();
        body.SetMass(0.3f);
        weapon.AddComponent<BoxCollider2D>(Vec2{0.9f, 0.1f});
        auto& weld = weapon.AddComponent<FixedJoint2D>();
        weld.SetConnectedBody(hand->GetComponent<Rigidbody2D>());
        weapon.SetLayer(kPlayerLayer);
        controller.weapon = Ref<GameObject>(weapon);
    }

    GameObject& enemy = MakeRagdoll("Enemy", {-7, -2}, kEnemyLayer, 2, controller);
    auto& ai = enemy.AddComponent<AIPath>();
    ai.maxSpeed = 5;
    ai.endReachedDistance = 0.5f;
    enemy.AddComponent<AIDestinationSetter>().target = Ref<Transform>(player.transform());
    controller.walker = Ref<GameObject>(enemy);
}

}  // namespace

void RegisterSandboxScene() {
    SceneManager::Register("Sandbox", BuildSandbox);
}
