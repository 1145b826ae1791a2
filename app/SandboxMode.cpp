#include "app/SandboxMode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/IconPainter.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/FighterDefinition.h"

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

// The game's palette: deep blue-violet grounds, bright fighters.
const Color kBackground = Color::RGBA(27, 20, 55);
const Color kGold = Color::RGBA(255, 210, 70);
const Color kInk = Color::RGBA(20, 12, 45);

// How one fighter is painted: the near side light, the far side darker, a dark rim round each body
// so overlapping limbs stay apart.
struct FighterLook {
    Color nearFill, farFill, rim;
    float facing;  // +1: the face looks right
};

const FighterLook kPlayerLook{Color::RGBA(215, 246, 255), Color::RGBA(110, 190, 228),
                              Color::RGBA(10, 32, 66), -1};
const FighterLook kEnemyLook{Color::RGBA(255, 86, 98), Color::RGBA(176, 40, 68),
                             Color::RGBA(56, 6, 24), 1};

// Draw order inside one fighter: far limbs, then pelvis/torso/head, then near limbs, then the
// weapon in the near hand.
constexpr int kFarOrder = 0, kBodyOrder = 2, kNearOrder = 4, kWeaponOrder = 6;
// Sorting layers: the arena's floor and grid, the walls, then the fighters (the dragged one on
// top).
constexpr int kBackdropLayer = -10, kWallSortLayer = 0, kEnemySortLayer = 1, kPlayerSortLayer = 2;

// Bodies are painted at about twice the pixels the default view gives them, so they stay crisp.
constexpr float kBodyPpu = 100;
// The rim lies inside the collider's outline: the sprite covers exactly what collides.
constexpr float kRim = 0.035f;

Color Shade(Color c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

std::string ColorKey(Color c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) +
           "," + std::to_string(std::lround(c.b * 255)) + "," +
           std::to_string(std::lround(c.a * 255));
}

std::string SizeKey(Vec2 size) {
    return std::to_string(std::lround(size.x * 1000)) + "x" +
           std::to_string(std::lround(size.y * 1000));
}

enum class BodyShape { Capsule, Circle, RoundedBox };

// A rimmed body `size` world units large: a fill lit from the top-left inside a dark rim.
SpriteRef BodySprite(BodyShape shape, Vec2 size, Color fill, Color rim, float radius = 0,
                     float ppu = kBodyPpu) {
    std::string key = "sandbox:body:" + std::to_string(static_cast<int>(shape)) + ":" +
                      SizeKey(size) + ":" + ColorKey(fill) + ":" + ColorKey(rim) + ":" +
                      std::to_string(std::lround(radius * 1000)) + ":" +
                      std::to_string(std::lround(ppu));
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        const int w = std::max(4, static_cast<int>(std::lround(size.x * ppu)));
        const int h = std::max(4, static_cast<int>(std::lround(size.y * ppu)));
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float r = std::max(1.5f, kRim * ppu);
        IconPainter p(w, h);
        Paint lit = Paint::Linear({0, 0}, {fw, fh}, Shade(fill, 1.12f), Shade(fill, 0.86f));
        if (shape == BodyShape::Circle) {
            Vec2 c{fw * 0.5f, fh * 0.5f};
            float outer = std::min(fw, fh) * 0.5f - 0.5f;
            p.FillCircle(c, outer, rim);
            p.FillCircle(c, outer - r, lit);
        } else {
            float corner = shape == BodyShape::Capsule ? std::min(fw, fh) * 0.5f : radius * ppu;
            corner = std::min(corner, std::min(fw, fh) * 0.5f);
            p.FillRoundedRect({0, 0, fw, fh}, corner, rim);
            p.FillRoundedRect({r, r, fw - 2 * r, fh - 2 * r}, std::max(0.f, corner - r), lit);
        }
        return p.ToSprite(ppu);
    });
}

// A head: a rimmed disc with one eye on the side the fighter looks to.
SpriteRef HeadSprite(float radius, const FighterLook& look) {
    std::string key = "sandbox:head:" + SizeKey({radius, radius}) + ":" + ColorKey(look.nearFill) +
                      ":" + std::to_string(static_cast<int>(look.facing));
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        const int d = std::max(8, static_cast<int>(std::lround(radius * 2 * kBodyPpu)));
        const float half = d * 0.5f, r = std::max(1.5f, kRim * kBodyPpu);
        IconPainter p(d, d);
        p.FillCircle({half, half}, half - 0.5f, look.rim);
        p.FillCircle({half, half}, half - 0.5f - r,
                     Paint::Linear({0, 0}, {static_cast<float>(d), static_cast<float>(d)},
                                   Shade(look.nearFill, 1.12f), Shade(look.nearFill, 0.86f)));
        Vec2 eye{half + look.facing * half * 0.45f, half * 0.85f};
        p.FillCircle(eye, half * 0.2f, look.rim);
        p.FillCircle(eye + Vec2{look.facing * half * 0.05f, -half * 0.06f}, half * 0.07f,
                     Color::White());
        return p.ToSprite(kBodyPpu);
    });
}

// The held weapon: a dark grip, a guard and a bright pointed blade, pointing along +x.
SpriteRef BladeSprite(Vec2 size) {
    return SpriteAtlas::Shared().GetOrCreate("sandbox:blade:" + SizeKey(size), [&] {
        const float ppu = 200;  // thin: paint finer so the point survives
        const int w = static_cast<int>(std::lround(size.x * ppu));
        const int h = static_cast<int>(std::lround(size.y * ppu));
        const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = 3;
        IconPainter p(w, h);
        const float grip = fw * 0.2f, guard = fw * 0.26f, tip = fw - fh;
        p.FillRoundedRect({0, fh * 0.15f, grip + r, fh * 0.7f}, fh * 0.3f, kInk);
        p.FillRoundedRect({r, fh * 0.15f + r, grip - r, fh * 0.7f - 2 * r}, fh * 0.2f,
                          Color::RGBA(120, 70, 40));
        p.FillPolygon({{guard, 0}, {tip, 0}, {fw, fh * 0.5f}, {tip, fh}, {guard, fh}}, kInk);
        p.FillPolygon(
            {{guard, r}, {tip, r}, {fw - r * 1.6f, fh * 0.5f}, {tip, fh - r}, {guard, fh - r}},
            Paint::Linear({0, 0}, {0, fh}, Color::RGBA(255, 250, 215), kGold));
        p.Line({guard + r, fh * 0.45f}, {tip - r, fh * 0.45f}, 2, Color::RGBA(255, 255, 255, 200));
        p.FillRoundedRect({grip, 0, guard - grip, fh}, 2, kInk);
        p.FillRoundedRect({grip + r * 0.7f, r * 0.7f, guard - grip - r * 1.4f, fh - r * 1.4f}, 1.5f,
                          Color::RGBA(230, 160, 40));
        return p.ToSprite(ppu);
    });
}

// A plain white block; stretched and tinted for the grid lines and the floor behind them.
SpriteRef WhiteBlock() {
    return SpriteAtlas::Shared().GetOrCreate("sandbox:white", [] {
        IconPainter p(4, 4);
        p.FillRect({0, 0, 4, 4}, Color::White());
        return p.ToSprite(4);
    });
}

SpriteRenderer& AddSprite(GameObject& g, SpriteRef sprite, Vec2 size, int sortingLayer, int order,
                          Color color = Color::White()) {
    auto& sr = g.AddComponent<SpriteRenderer>(std::move(sprite), color);
    sr.SetSize(size);
    sr.SetSortingLayer(sortingLayer);
    sr.SetSortingOrder(order);
    return sr;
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
    Ref<Text> status;
    Vec2 holdPosition;
    bool met = false;

    void ReportMeeting(Vec2 where) {
        if (met) return;
        met = true;
        Log::Info("Sandbox: ragdolls met");
        ShowMeetingMarker(where);
        UpdateStatus();
    }

    void Start() override { UpdateStatus(); }

    void Update() override {
        Camera* cam = Camera::main();
        for (const PointerEvent& e : Input::PointerEvents()) {
            if (e.id != 0 || !cam) continue;
            Vec2 world = cam->ScreenToWorldPoint(e.position);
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
        // A fresh pair of fighters after a scatter or a bad drag.
        if (Input::GetKeyDown(KeyCode::R)) SceneManager::LoadScene("Sandbox");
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
    void UpdateStatus() {
        Text* t = status.Get();
        if (!t) return;
        std::string line =
            met ? "<color=#FFD246>ragdolls met</color>" : "the red fighter walks to the cyan one";
        if (dropped_) line += "   ·   weapon dropped";
        if (scattered_) line += "   ·   red fighter scattered";
        t->SetText(line);
    }

    // A label popping up where the first touch happened, drifting up and fading out.
    void ShowMeetingMarker(Vec2 where) {
        GameObject& marker = GameObject::Create("MeetingMarker");
        marker.transform().SetPosition(where + Vec2{0, 0.9f});
        TextMesh& label = marker.AddComponent<TextMesh>("ragdolls met", 0.6f, kGold);
        label.style().bold = true;
        label.SetOutline(kInk, 0.06f);
        label.SetSortingLayer(kPlayerSortLayer + 1);
        Tweens::MoveY(marker.transform(), 1.2f, 2.5f).SetRelative().SetEase(Ease::OutCubic);
        Ref<TextMesh> ref(label);
        Tweens::ToColor(
            Ref<Object>(label), [ref] { return ref ? ref->color() : Color::Clear(); },
            [ref](Color c) {
                if (ref) ref->SetColor(c);
            },
            kGold.WithAlpha(0), 1.0f)
            .SetDelay(2.5f);
        Destroy(marker, 3.6f);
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
        dropped_ = true;
        UpdateStatus();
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
        scattered_ = true;
        UpdateStatus();
    }

    bool dragging_ = false;
    bool dropped_ = false, scattered_ = false;
};

void RagdollLimb::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* other = c.gameObject.Get();
    if (!other) return;
    auto* limb = other->GetComponent<RagdollLimb>();
    if (limb && limb->ragdoll != ragdoll)
        if (SandboxController* s = controller.Get()) s->ReportMeeting(c.point);
}

// Paints one body of a fighter at its collider's size.
void DressLimb(GameObject& g, const LimbLayout& s, const FighterLook& look, int sortingLayer) {
    const std::string name(s.name);
    const bool far = name.back() == 'L';
    const bool near = name.back() == 'R';
    const int order = far ? kFarOrder : near ? kNearOrder : kBodyOrder;
    const Color fill = far ? look.farFill : look.nearFill;
    if (s.size.x == 0) {
        const Vec2 d{s.size.y * 2, s.size.y * 2};
        AddSprite(g,
                  name == "Head" ? HeadSprite(s.size.y, look)
                                 : BodySprite(BodyShape::Circle, d, fill, look.rim),
                  d, sortingLayer, order);
    } else if (name == "Torso") {
        AddSprite(g, BodySprite(BodyShape::RoundedBox, s.size, fill, look.rim, 0.11f), s.size,
                  sortingLayer, order);
    } else {
        AddSprite(g, BodySprite(BodyShape::Capsule, s.size, fill, look.rim), s.size, sortingLayer,
                  order);
    }
}

GameObject& MakeRagdoll(const std::string& name, Vec2 pelvis, int layer, int id,
                        const FighterLook& look, int sortingLayer, SandboxController& controller) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(pelvis);
    auto& rootBody = root.AddComponent<Rigidbody2D>();
    rootBody.SetGravityScale(0);
    rootBody.SetMass(2);
    rootBody.SetAngularDrag(5);
    rootBody.SetFreezeRotation(true);
    root.AddComponent<CircleCollider2D>(0.15f);
    AddSprite(root, BodySprite(BodyShape::Circle, {0.3f, 0.3f}, look.nearFill, look.rim),
              {0.3f, 0.3f}, sortingLayer, kBodyOrder);
    auto tag = [&](GameObject& g) {
        auto& limb = g.AddComponent<RagdollLimb>();
        limb.ragdoll = id;
        limb.controller = Ref<SandboxController>(controller);
    };
    tag(root);
    std::vector<GameObject*> made;
    auto find = [&](std::string_view n) -> GameObject* {
        for (GameObject* g : made)
            if (g->name() == n) return g;
        return &root;
    };
    for (const LimbLayout& s : FighterDefinition::kLimbs) {
        GameObject* parent = find(s.parent);
        GameObject& limb = parent->CreateChild(std::string(s.name));
        limb.transform().SetPosition(pelvis + s.center);
        auto& body = limb.AddComponent<Rigidbody2D>();
        body.SetMass(s.mass);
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
        DressLimb(limb, s, look, sortingLayer);
        tag(limb);
        made.push_back(&limb);
    }
    SetLayerRecursive(root, layer);
    return root;
}

GameObject& MakeWall(GameObject& arena, const std::string& name, Vec2 center, Vec2 size,
                     Color fill) {
    GameObject& wall = arena.CreateChild(name);
    wall.transform().SetPosition(center);
    wall.AddComponent<BoxCollider2D>(size);
    // Big and flat: fewer pixels per unit keeps the long walls inside one atlas page.
    AddSprite(wall, BodySprite(BodyShape::RoundedBox, size, fill, kInk, 0.3f, 40), size,
              kWallSortLayer, 0);
    wall.SetLayer(kWallLayer);
    return wall;
}

// The arena's inner floor: a soft gradient with a one-unit grid (every fourth line brighter) to
// read distances by while tuning.
void MakeBackdrop(GameObject& arena, Rect inner) {
    GameObject& floor = arena.CreateChild("Backdrop");
    floor.transform().SetPosition(inner.Center());
    AddSprite(floor, Shapes::Gradient(8, 256, Color::RGBA(52, 40, 108), Color::RGBA(32, 24, 68)),
              {inner.width, inner.height}, kBackdropLayer, 0);
    GameObject& grid = arena.CreateChild("Grid");
    const float thin = 0.03f;
    for (int i = 1; i < static_cast<int>(inner.width); ++i) {
        float x = inner.x + static_cast<float>(i);
        GameObject& line = grid.CreateChild("X" + std::to_string(i));
        line.transform().SetPosition({x, inner.Center().y});
        float a = std::lround(x) % 4 == 0 ? 0.12f : 0.05f;
        AddSprite(line, WhiteBlock(), {thin, inner.height}, kBackdropLayer, 1,
                  Color::White().WithAlpha(a));
    }
    for (int i = 1; i < static_cast<int>(inner.height); ++i) {
        float y = inner.y + static_cast<float>(i);
        GameObject& line = grid.CreateChild("Y" + std::to_string(i));
        line.transform().SetPosition({inner.Center().x, y});
        float a = std::lround(y + 0.5f) % 4 == 0 ? 0.12f : 0.05f;
        AddSprite(line, WhiteBlock(), {inner.width, thin}, kBackdropLayer, 1,
                  Color::White().WithAlpha(a));
    }
}

void MakeCamera() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    // The walls span 26 x 15 units; 16.4 units high shows all of them at 16:9 with a strip above
    // and below for the texts.
    c.SetOrthographicSize(8.2f);
    c.SetBackgroundColor(kBackground);
}

void MakeHud(SandboxController& controller) {
    GameObject& canvas = UiFactory::CreateCanvas("Hud", 0, {1920, 1080}, 0.5f);
    Text& status = UiFactory::CreateText(canvas, "Status", "", 34, Color::RGBA(220, 210, 255));
    UiFactory::RectOf(status.gameObject()).Place({0.5f, 1}, {1600, 50}, {0, -2});
    controller.status = Ref<Text>(status);
    Text& help = UiFactory::CreateText(
        canvas, "Help",
        "Drag: move the <color=#9BE8FF>cyan fighter</color>   ·   W: drop weapon   ·   "
        "S: scatter the <color=#FF6A78>red fighter</color>   ·   R: reset",
        28, Color::RGBA(220, 210, 255));
    UiFactory::RectOf(help.gameObject()).Place({0.5f, 0}, {1800, 46}, {0, 2});
}

void BuildSandbox(Scene&) {
    DefineLayers();
    MakeCamera();
    GameObject& arena = GameObject::Create("Arena");
    // 24 x 13 units inside the walls.
    const Color wall = Color::RGBA(72, 56, 140), obstacle = Color::RGBA(100, 80, 180);
    MakeBackdrop(arena, {-12, -6.5f, 24, 13});
    MakeWall(arena, "Floor", {0, -7}, {26, 1}, wall);
    MakeWall(arena, "Ceiling", {0, 7}, {26, 1}, wall);
    MakeWall(arena, "WallL", {-12.5f, 0}, {1, 15}, wall);
    MakeWall(arena, "WallR", {12.5f, 0}, {1, 15}, wall);
    MakeWall(arena, "Obstacle", {0, -3}, {1.2f, 7}, obstacle);

    auto& graph = arena.AddComponent<GridGraph>();
    graph.rect = {-12, -6.5f, 24, 13};
    graph.cellSize = 0.5f;
    graph.obstacleMask = LayerBit(kWallLayer);
    graph.collisionDiameter = 4;  // the limbs hang about a metre around the pelvis

    GameObject& control = GameObject::Create("Sandbox");
    auto& controller = control.AddComponent<SandboxController>();
    controller.arena = Ref<GameObject>(arena);

    GameObject& player =
        MakeRagdoll("Player", {7, -2}, kPlayerLayer, 1, kPlayerLook, kPlayerSortLayer, controller);
    controller.draggedRoot = Ref<Rigidbody2D>(player.GetComponent<Rigidbody2D>());
    controller.holdPosition = {7, -2};

    // The player holds a stick in the right hand.
    Transform* handTransform = player.transform().Find("Torso/UpperArmR/LowerArmR");
    if (GameObject* hand = handTransform ? &handTransform->gameObject() : nullptr) {
        GameObject& weapon = hand->CreateChild("Weapon");
        weapon.transform().SetPosition(hand->transform().position() + Vec2{0.35f, -0.25f});
        auto& body = weapon.AddComponent<Rigidbody2D>();
        body.SetMass(0.3f);
        const Vec2 bladeSize{0.9f, 0.1f};
        weapon.AddComponent<BoxCollider2D>(bladeSize);
        AddSprite(weapon, BladeSprite(bladeSize), bladeSize, kPlayerSortLayer, kWeaponOrder);
        auto& weld = weapon.AddComponent<FixedJoint2D>();
        weld.SetConnectedBody(hand->GetComponent<Rigidbody2D>());
        weapon.SetLayer(kPlayerLayer);
        controller.weapon = Ref<GameObject>(weapon);
    }

    GameObject& enemy =
        MakeRagdoll("Enemy", {-7, -2}, kEnemyLayer, 2, kEnemyLook, kEnemySortLayer, controller);
    auto& ai = enemy.AddComponent<AIPath>();
    ai.maxSpeed = 5;
    ai.endReachedDistance = 0.5f;
    enemy.AddComponent<AIDestinationSetter>().target = Ref<Transform>(player.transform());
    controller.walker = Ref<GameObject>(enemy);

    MakeHud(controller);
}

}  // namespace

void RegisterSandboxScene() {
    SceneManager::Register("Sandbox", BuildSandbox);
}
