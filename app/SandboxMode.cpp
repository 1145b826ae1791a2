/*
 * Sets up a walled arena where a hero dragged by the pointer meets an enemy that walks to it,
 * using the combat code without a match. The scene builder defines layers and templates, then
 * makes camera, walls, path graph, managers and fighters, and hands references to one controller.
 * There Update turns the pointer into a hold position and keys into actions, FixedUpdate moves the
 * hero's body towards that position, and LateUpdate steers the enemy and the camera. Arena sprites
 * are shared through the atlas by a text key.
 */
#include "app/SandboxMode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/BoxCollider2D.h"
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
#include "game/combat/CharacterManager.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/CombatTemplates.h"
#include "game/combat/CombatTuning.h"
#include "game/combat/EffectManager.h"
#include "game/combat/EffectTemplates.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/WeaponDetail.h"
#include "game/combat/WeaponPlayer.h"
#include "game/data/HeroesHolder.h"

using namespace tw;

namespace {

// The game's palette: deep blue-violet grounds, bright fighters.
const Color kBackground = Color::RGBA(27, 20, 55);
const Color kInk = Color::RGBA(20, 12, 45);

// Sorting layers: the arena's floor and grid, then the walls; the fighters draw above them.
constexpr int kBackdropLayer = -10, kWallSortLayer = 0;

// Arena pieces are painted at this density; the rim lies inside the collider's outline.
constexpr float kBodyPpu = 100;
// At 100 pixels per unit this is 3.5 pixels; at the walls' 40 it would be 1.4, which BodySprite
// raises to 1.5.
constexpr float kRim = 0.035f;

// A factor above 1 lightens, capped at 1 per channel; alpha is left alone.
Color Shade(Color c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

std::string ColorKey(Color c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) +
           "," + std::to_string(std::lround(c.b * 255)) + "," +
           std::to_string(std::lround(c.a * 255));
}

// Thousandths of a unit, so 1.2 by 7 becomes "1200x7000".
std::string SizeKey(Vec2 size) {
    return std::to_string(std::lround(size.x * 1000)) + "x" +
           std::to_string(std::lround(size.y * 1000));
}

enum class BodyShape { Capsule, Circle, RoundedBox };

// A rimmed body `size` world units large: a fill lit from the top-left inside a dark rim.
SpriteRef BodySprite(BodyShape shape, Vec2 size, Color fill, Color rim, float radius = 0,
                     float ppu = kBodyPpu) {
    // The key must name everything that changes the picture, or the atlas would hand out a sprite
    // painted with other values. Add a new parameter here as well.
    std::string key = "sandbox:body:" + std::to_string(static_cast<int>(shape)) + ":" +
                      SizeKey(size) + ":" + ColorKey(fill) + ":" + ColorKey(rim) + ":" +
                      std::to_string(std::lround(radius * 1000)) + ":" +
                      std::to_string(std::lround(ppu));
    return SpriteAtlas::Shared().GetOrCreate(key, [&] {
        // A 26 x 1 wall at 40 pixels per unit is painted 1040 x 40; the minimum of 4 keeps a tiny
        // body paintable.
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
            // A capsule rounds its short side fully. Otherwise the radius is converted to pixels,
            // 0.3 * 40 = 12 for the walls, and capped at half the short side.
            float corner = shape == BodyShape::Capsule ? std::min(fw, fh) * 0.5f : radius * ppu;
            corner = std::min(corner, std::min(fw, fh) * 0.5f);
            p.FillRoundedRect({0, 0, fw, fh}, corner, rim);
            // The inner corner shrinks with the inset, 12 - 1.5 = 10.5 for the walls, so the rim
            // stays equally wide around the bend.
            p.FillRoundedRect({r, r, fw - 2 * r, fh - 2 * r}, std::max(0.f, corner - r), lit);
        }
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

// The game's fighters in a walled arena: the dragged hero and a walking enemy fight for real
// (hits, slow motion, effects, knock-out), with no match around them.
class SandboxController : public Behaviour {
public:
    Ref<Rigidbody2D> draggedRoot;
    Ref<CharacterManager> hero, walker;
    Ref<GameObject> arena;
    Ref<Text> status;
    Ref<Transform> camera;
    // Where the hero is being pulled, in world units. It must start at the spawn point, or the
    // hero would set off by itself.
    Vec2 holdPosition;
    bool met = false;

    // If a piece is missing, from the hero to the weapon's template, the hero simply starts
    // without the sword.
    void Start() override {
        // The hero fights with a sword in the near hand.
        if (CharacterManager* h = hero.Get())
            if (auto* weapons = h->GetComponent<WeaponPlayer>())
                if (const Template* sword = Resources::Load(HeroesHolder::WeaponPath(3)))
                    weapons->SpawnWeaponRightHand(*sword);
        UpdateStatus();
    }

    void Update() override {
        Camera* cam = Camera::main();
        for (const PointerEvent& e : Input::PointerEvents()) {
            // Follows pointer 0, so a second finger cannot take over the drag.
            if (e.id != 0 || !cam) continue;
            Vec2 world = cam->ScreenToWorldPoint(e.position);
            if (e.phase == PointerPhase::Down) {
                // A drag starts within 0.6 units of something on the player layer; later moves do
                // not test again, so a fast pointer keeps its hold.
                dragging_ = Physics2D::OverlapCircle(world, 0.6f,
                                                     LayerBit(CombatLayers::kPlayer)) != nullptr;
            } else if (e.phase == PointerPhase::Up) {
                dragging_ = false;
            }
            // Comes after the phase check: a press takes effect at once, while a release has
            // cleared dragging_ and leaves the last held position.
            if (dragging_) holdPosition = world;
        }
        if (Input::GetKeyDown(KeyCode::W)) DropWeapon();
        if (Input::GetKeyDown(KeyCode::S)) KnockOut();
        // A fresh pair of fighters after a knock-out or a bad drag.
        if (Input::GetKeyDown(KeyCode::R)) SceneManager::LoadScene("Sandbox");
        const CharacterManager* h = hero.Get();
        const CharacterManager* w = walker.Get();
        // met latches, so the first hit on either side is logged once.
        if (!met && h && w && (h->HasCollision() || w->HasCollision())) {
            met = true;
            Log::Info("Sandbox: ragdolls met");
            UpdateStatus();
        }
    }

    void LateUpdate() override {
        // Without a match nobody tells the walker where the hero is: keep it coming, except
        // while a hit's window holds it back or once it is down.
        CharacterManager* w = walker.Get();
        CharacterManager* h = hero.Get();
        if (w && h && w->health > 0 && !w->HasCollision()) {
            if (auto* setter = w->GetComponent<AIDestinationSetter>())
                setter->target = Ref<Transform>(h->transform());
            if (auto* agent = w->GetComponent<AIPath>()) agent->canMove = true;
        }
        // The camera keeps both fighters in view.
        Transform* cam = camera.Get();
        if (cam && h && w) {
            Vec2 mid = (h->transform().position() + w->transform().position()) * 0.5f;
            // Keeps the centre within 2.6 units of the middle sideways and 1.2 up or down. The
            // fighters start at x = -4.5 and 4.5, y = -3.5; their midpoint (0, -3.5) is clamped to
            // (0, -1.2), where MakeCamera puts the camera, so the view does not slide at the
            // start.
            mid.x = std::clamp(mid.x, -12.f + 9.4f, 12.f - 9.4f);
            mid.y = std::clamp(mid.y, -6.5f + 5.3f, 6.5f - 5.3f);
            // Covers a tenth of the remaining way per frame, so after 10 frames about 35% is left.
            cam->SetPosition(cam->position() + (mid - cam->position()) * 0.1f);
        }
    }

    void FixedUpdate() override {
        // The dragged hero floats where it was put, as a steered fighter does.
        Rigidbody2D* root = draggedRoot.Get();
        const CharacterManager* h = hero.Get();
        // While a hit is being played out the body is left to the physics; pulling it along would
        // work against the blow.
        if (!root || (h && h->HasCollision())) return;
        Vec2 from = root->position();
        Vec2 step = holdPosition - from;
        // The game's drag speed.
        const float maxStep = CombatTuning::kDragSpeed * 0.02f;
        // Shortens just the long steps: a short one lands exactly on the target, and a zero step
        // is not normalized.
        if (step.Length() > maxStep) step = step.Normalized() * maxStep;
        root->MovePosition(from + step);
    }

private:
    // Rebuilds the whole line from the three flags, so the events behind them may happen in any
    // order.
    void UpdateStatus() {
        Text* t = status.Get();
        if (!t) return;
        std::string line =
            met ? "<color=#FFD246>the fighters met</color>" : "the red fighter walks to the hero";
        if (dropped_) line += "   ·   weapon dropped";
        if (knockedOut_) line += "   ·   red fighter knocked out";
        t->SetText(line);
    }

    void DropWeapon() {
        CharacterManager* h = hero.Get();
        if (!h) return;
        for (WeaponDetail* w : h->gameObject().GetComponentsInChildren<WeaponDetail>()) {
            // Free weapons are passed over, so a second press with empty hands logs nothing.
            if (w->GetIsFreeWeapon()) continue;
            w->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
            Log::Info("Sandbox: weapon dropped");
            dropped_ = true;
        }
        UpdateStatus();
    }

    void KnockOut() {
        CharacterManager* w = walker.Get();
        if (!w || w->health <= 0) return;
        // Deals as much as is left; the check above makes another press do nothing once health is
        // 0.
        w->AddDamage(w->health);
        Log::Info("Sandbox: ragdoll scattered");
        knockedOut_ = true;
        UpdateStatus();
    }

    bool dragging_ = false;
    bool dropped_ = false, knockedOut_ = false;
};

GameObject& MakeWall(GameObject& arena, const std::string& name, Vec2 center, Vec2 size,
                     Color fill) {
    GameObject& wall = arena.CreateChild(name);
    wall.transform().SetPosition(center);
    wall.AddComponent<BoxCollider2D>(size);
    // Big and flat: fewer pixels per unit keeps the long walls inside one atlas page.
    AddSprite(wall, BodySprite(BodyShape::RoundedBox, size, fill, kInk, 0.3f, 40), size,
              kWallSortLayer, 0);
    // The path graph looks for obstacles on this layer, so a wall without it would be missed when
    // paths are planned.
    wall.SetLayer(CombatLayers::kWall);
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
    // Starts at 1 and stops short of the width, which leaves out the lines along the walls: x =
    // -11 to 11 for a width of 24.
    for (int i = 1; i < static_cast<int>(inner.width); ++i) {
        float x = inner.x + static_cast<float>(i);
        GameObject& line = grid.CreateChild("X" + std::to_string(i));
        line.transform().SetPosition({x, inner.Center().y});
        // Bright at x = -8, -4, 0, 4 and 8.
        float a = std::lround(x) % 4 == 0 ? 0.12f : 0.05f;
        AddSprite(line, WhiteBlock(), {thin, inner.height}, kBackdropLayer, 1,
                  Color::White().WithAlpha(a));
    }
    for (int i = 1; i < static_cast<int>(inner.height); ++i) {
        float y = inner.y + static_cast<float>(i);
        GameObject& line = grid.CreateChild("Y" + std::to_string(i));
        line.transform().SetPosition({inner.Center().x, y});
        // The rows lie on halves, since the arena's bottom is at -6.5; adding 0.5 makes them
        // whole, and y = -4.5, -0.5 and 3.5 come out bright.
        float a = std::lround(y + 0.5f) % 4 == 0 ? 0.12f : 0.05f;
        AddSprite(line, WhiteBlock(), {inner.width, thin}, kBackdropLayer, 1,
                  Color::White().WithAlpha(a));
    }
}

GameObject& MakeCamera() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    // The match's view: a standing fighter is a quarter of its height.
    c.SetOrthographicSize(CombatTuning::kCameraSize);
    c.SetBackgroundColor(kBackground);
    cam.transform().SetPosition({0, -1.2f});
    return cam;
}

void MakeHud(SandboxController& controller) {
    GameObject& canvas = UiFactory::CreateCanvas("Hud", 0, {1920, 1080}, 0.5f);
    Text& status = UiFactory::CreateText(canvas, "Status", "", 34, Color::RGBA(220, 210, 255));
    UiFactory::RectOf(status.gameObject()).Place({0.5f, 1}, {1600, 50}, {0, -2});
    controller.status = Ref<Text>(status);
    Text& help = UiFactory::CreateText(
        canvas, "Help",
        "Drag: move the <color=#9BE8FF>hero</color>   ·   W: drop weapon   ·   "
        "S: knock out the <color=#FF6A78>red fighter</color>   ·   R: reset",
        28, Color::RGBA(220, 210, 255));
    UiFactory::RectOf(help.gameObject()).Place({0.5f, 0}, {1800, 46}, {0, 2});
}

void BuildSandbox(Scene&) {
    // Set up before the walls take their layer and before the fighters are loaded.
    CombatLayers::Define();
    RegisterCombatTemplates();
    GameObject& cam = MakeCamera();
    GameObject& arena = GameObject::Create("Arena");
    // 24 x 13 units inside the walls.
    const Color wall = Color::RGBA(72, 56, 140), obstacle = Color::RGBA(100, 80, 180);
    MakeBackdrop(arena, {-12, -6.5f, 24, 13});
    // Centres lie half a thickness outside the inner area: a wall 1 thick at y = -7 has its face
    // at -6.5. The pieces 26 and 15 long overlap at the corners, so no gap opens.
    MakeWall(arena, "Floor", {0, -7}, {26, 1}, wall);
    MakeWall(arena, "Ceiling", {0, 7}, {26, 1}, wall);
    MakeWall(arena, "WallL", {-12.5f, 0}, {1, 15}, wall);
    MakeWall(arena, "WallR", {12.5f, 0}, {1, 15}, wall);
    // Reaches from the floor at -6.5 up to 0.5, between the fighters, so the enemy has to go over
    // it; 6 units stay free above.
    MakeWall(arena, "Obstacle", {0, -3}, {1.2f, 7}, obstacle);

    auto& graph = arena.AddComponent<GridGraph>();
    // The same rectangle as the backdrop; at 0.5 per cell it gives 48 x 26 cells.
    graph.rect = {-12, -6.5f, 24, 13};
    graph.cellSize = 0.5f;
    graph.obstacleMask = LayerBit(CombatLayers::kWall);
    graph.collisionDiameter = 2.5f;  // the limbs hang about a body's width around the pelvis

    GameObject& effects = GameObject::Create("Effects");
    EffectTemplates::Configure(effects.AddComponent<EffectManager>());
    GameObject& weapons = GameObject::Create("FreeWeapons");
    weapons.AddComponent<FreeWeaponManager>().distanceToGetWeapon = CombatTuning::kPickUpReach;

    GameObject& control = GameObject::Create("Sandbox");
    auto& controller = control.AddComponent<SandboxController>();
    controller.arena = Ref<GameObject>(arena);
    controller.camera = Ref<Transform>(cam.transform());

    GameObject& player =
        Instantiate(*Resources::Load(HeroesHolder::HeroInGamePath(1)), {4.5f, -3.5f}, 0);
    controller.draggedRoot = Ref<Rigidbody2D>(player.GetComponent<Rigidbody2D>());
    controller.hero = Ref<CharacterManager>(player.GetComponent<CharacterManager>());
    // Same point as the spawn above; change both together.
    controller.holdPosition = {4.5f, -3.5f};

    GameObject& enemy =
        Instantiate(*Resources::Load(HeroesHolder::EnemyInGamePath(2)), {-4.5f, -3.5f}, 0);
    controller.walker = Ref<CharacterManager>(enemy.GetComponent<CharacterManager>());

    MakeHud(controller);
}

}  // namespace

void RegisterSandboxScene() {
    SceneManager::Register("Sandbox", BuildSandbox);
}
