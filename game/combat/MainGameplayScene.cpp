/*
 * Builds the arena scene in code, from plain sprites and colliders up to the wired match
 * controller. Build defines the layers and registers the templates first, then makes the camera,
 * walls, path graph, obstacles and spawn points, and hands references to them to the managers that
 * run the match. The helpers before it each make one kind of object under a given parent, with
 * positions local to that parent. Drawing and collision are kept apart: Sprite makes pure
 * pictures, while the wall and obstacle helpers add the colliders and set the layers.
 */
#include "game/combat/MainGameplayScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/combat/AutoRotate.h"
#include "game/combat/CameraController.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/CombatTemplates.h"
#include "game/combat/CombatTuning.h"
#include "game/combat/EffectManager.h"
#include "game/combat/EffectTemplates.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/ObstaclesManager.h"
#include "game/core/GameManager.h"

namespace MainGameplayScene {
namespace {

using tw::GameObject;
using tw::Vec2;

constexpr const char* kObstacleTag = "VatCan";
// Behind everything else of the world.
constexpr int kBackdropOrder = -100;
// The gaps between these orders are in use: the wall trim takes -9 and -8, and obstacle parts run
// from -5 up to -3. Check those offsets before moving a constant.
constexpr int kWallOrder = -10;
constexpr int kObstacleOrder = -5;
// The match camera: a standing fighter is about a quarter of the view's height zoomed in.
constexpr float kCamZoomIn = 5;
// Also sets the size of the backdrop, which has to cover the view at its widest.
constexpr float kCamZoomOut = 7;
// How much of a wall the seen area (past the HUD) shows when the camera stands at it: a band
// that reads as floor, ceiling or wall; the rest of the wall lies under the HUD.
constexpr float kWallShown = 0.6f;

tw::Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

// Looks a layer up by name. An undefined name gives layer 0, so a negative index never reaches
// SetLayer or LayerBit; the names must be defined before the first call or everything lands on
// layer 0.
int Layer(std::string_view name) {
    const int l = tw::Physics2D::NameToLayer(name);
    return l < 0 ? 0 : l;
}

// Makes a child that is only a picture: it gets no collider, tag or layer here, so decoration
// added this way takes no part in hits. The position is local to the parent.
GameObject& Sprite(GameObject& parent, const std::string& name, tw::SpriteRef sprite, Vec2 size,
                   tw::Color color, int order, Vec2 at = {}) {
    GameObject& g = parent.CreateChild(name);
    g.transform().SetLocalPosition(at);
    auto& r = g.AddComponent<tw::SpriteRenderer>(std::move(sprite), color);
    r.SetSize(size);
    r.SetSortingOrder(order);
    return g;
}

// The gradient rides on the camera at the size of its view: a sprite as large as the arena
// would cost the software renderer (screenshots) a full-size buffer every frame.
void Backdrop(GameObject& camera, GameObject& world) {
    // Twice the widest zoom is 14 units of view height, and the spare tenth makes it 15.4. The
    // width of 2.4 times that, about 37, covers views up to roughly 2.6 times as wide as high.
    const float h = 2 * kCamZoomOut * 1.1f;
    Sprite(camera, "Backdrop",
           tw::Shapes::Gradient(64, 256, Hex(Palette::kDusk), Hex(Palette::kNight)), {h * 2.4f, h},
           tw::Color::White(), kBackdropOrder);
    // A faint floor grid gives a sense of speed when the camera follows.
    for (int i = 1; i < 12; ++i) {
        // The loop leaves out both ends, where the walls stand: 11 upright lines from x = -25 to x
        // = 25, 5 units apart.
        const float x = kArena.x + kArena.width * i / 12.f;
        Sprite(world, "GridX" + std::to_string(i), tw::Shapes::RoundedBox(8, 64, 3),
               {0.08f, kArena.height}, Hex(0xFFFFFF, 0.05f), kBackdropOrder + 1,
               {x, kArena.Center().y});
    }
    for (int i = 1; i < 6; ++i) {
        const float y = kArena.y + kArena.height * i / 6.f;
        Sprite(world, "GridY" + std::to_string(i), tw::Shapes::RoundedBox(64, 8, 3),
               {kArena.width, 0.08f}, Hex(0xFFFFFF, 0.05f), kBackdropOrder + 1,
               {kArena.Center().x, y});
    }
}

// One collider; the drawing in blocks of at most kWallBlock units (small quads for the
// software renderer).
GameObject& Wall(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    constexpr float kWallBlock = 6;
    GameObject& wall = parent.CreateChild(name);
    wall.transform().SetLocalPosition(centre);
    // The path graph's obstacle mask is built from this same layer, so a wall on another layer
    // would not be in the mask.
    wall.SetLayer(Layer(CombatLayers::kWallName));
    wall.AddComponent<tw::BoxCollider2D>().SetSize(size);
    const bool across = size.x >= size.y;
    const float length = across ? size.x : size.y;
    // Rounding up keeps each block within kWallBlock, and the step is then shrunk to fit exactly.
    // The floor is 60 + 2 * 8 = 76 long, which gives 13 blocks of about 5.85; a side wall of 48
    // gives 8 blocks of 6.
    const int blocks = static_cast<int>(std::ceil(length / kWallBlock));
    const float step = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        // Centre of block i, measured from the middle of the wall. With 8 blocks of 6 the first
        // sits at -24 + 3 = -21 and the last at 21.
        const float at = -length / 2 + step * (i + 0.5f);
        // Each block is drawn 0.02 longer than its step, so neighbours overlap slightly and no gap
        // shows between them.
        Sprite(wall, "Block" + std::to_string(i), tw::Shapes::RoundedBox(64, 64, 10),
               across ? Vec2{step + 0.02f, size.y} : Vec2{size.x, step + 0.02f}, Hex(Palette::kInk),
               kWallOrder, across ? Vec2{at, 0} : Vec2{0, at});
    }
    return wall;
}

void Walls(GameObject& world) {
    // Each wall's centre is moved out by half the thickness, so its inner face lies exactly on the
    // arena's border: the floor is centred at y = -20 and ends at y = -16. The extra 2 * t of
    // length makes the walls overlap in the corners and leaves no opening there.
    const float t = kWallThickness;
    const tw::Rect a = kArena;
    Wall(world, "WallDown", {a.Center().x, a.y - t / 2}, {a.width + 2 * t, t});
    Wall(world, "WallUp", {a.Center().x, a.y + a.height + t / 2}, {a.width + 2 * t, t});
    Wall(world, "WallLeft", {a.x - t / 2, a.Center().y}, {t, a.height + 2 * t});
    Wall(world, "WallRight", {a.x + a.width + t / 2, a.Center().y}, {t, a.height + 2 * t});
    // A bright edge on each inner face, and a faint band inside it: the floor, the ceiling and
    // the walls read at a glance against the dark backdrop.
    const tw::Color edge = Hex(0xC9BCFF, 0.9f);
    const tw::Color haze = Hex(0xC9BCFF, 0.1f);
    const tw::SpriteRef line = tw::Shapes::RoundedBox(64, 8, 3);
    const tw::SpriteRef upright = tw::Shapes::RoundedBox(8, 64, 3);
    struct Edge {
        std::string suffix;
        float width, inside;  // how thick, how far into the arena its centre lies
        tw::Color color;
        int order;
    };
    // Each offset is half the band's width. The edge therefore lies wholly on the wall and ends at
    // the border, while the haze starts at the border and reaches 0.7 into the arena. Changing a
    // width means changing its offset too.
    for (const Edge& b : {Edge{"Edge", 0.22f, -0.11f, edge, kWallOrder + 2},
                          Edge{"Haze", 0.7f, 0.35f, haze, kWallOrder + 1}}) {
        Sprite(world, "Floor" + b.suffix, line, {a.width, b.width}, b.color, b.order,
               {a.Center().x, a.y + b.inside});
        Sprite(world, "Ceiling" + b.suffix, line, {a.width, b.width}, b.color, b.order,
               {a.Center().x, a.y + a.height - b.inside});
        Sprite(world, "Left" + b.suffix, upright, {b.width, a.height}, b.color, b.order,
               {a.x + b.inside, a.Center().y});
        Sprite(world, "Right" + b.suffix, upright, {b.width, a.height}, b.color, b.order,
               {a.x + a.width - b.inside, a.Center().y});
    }
}

// The camera follows the player; the area the HUD leaves free shows a band of each wall it
// reaches.
void Follow(GameObject& camera, GameObject& world) {
    const tw::Rect a = kArena;
    const float t = kWallShown;
    // A limit is an empty object that serves only as a position. Each one stands kWallShown
    // outside the arena, so the left limit is at x = -30.6 and the upper one at y = 16.6.
    auto limit = [&world](const char* name, Vec2 at) {
        GameObject& g = world.CreateChild(name);
        g.transform().SetLocalPosition(at);
        return tw::Ref<tw::Transform>(g.transform());
    };
    auto& follow = camera.AddComponent<CameraController>();
    follow.wallLeft = limit("CameraLimitLeft", {a.x - t, a.Center().y});
    follow.wallRight = limit("CameraLimitRight", {a.x + a.width + t, a.Center().y});
    follow.wallDown = limit("CameraLimitDown", {a.Center().x, a.y - t});
    follow.wallUp = limit("CameraLimitUp", {a.Center().x, a.y + a.height + t});
    follow.speed = 4;
    follow.numToScale = 2;
    follow.numToShowEnermyIcon = 1;
    follow.camZoomIn = kCamZoomIn;
    follow.camZoomOut = kCamZoomOut;
    follow.speedZoom = 3;
}

// An obstacle's root: tagged and layered so that a limb touching any of its colliders is hurt.
GameObject& ObstacleRoot(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& g = parent.CreateChild(name);
    g.transform().SetLocalPosition(at);
    g.SetTag(kObstacleTag);
    g.SetLayer(Layer(CombatLayers::kObstacleName));
    return g;
}

// The part gets the tag and layer itself because colliders are added to the parts, not only to the
// root, and a hit on a part has to look the same as a hit on the root.
GameObject& Part(GameObject& root, const std::string& name) {
    GameObject& g = root.CreateChild(name);
    g.SetTag(kObstacleTag);
    g.SetLayer(root.layer());
    return g;
}

// The outline has two points per tooth, 28 in all, with the radius switching between the tip (1)
// and the notch (0.78). Points are in the sprite's 0 to 1 square round its middle: point 0 is (1,
// 0.5), and point 1 lies only 0.39 from the centre.
tw::SpriteRef SawSprite() {
    std::vector<Vec2> teeth;
    constexpr int kTeeth = 14;
    for (int i = 0; i < kTeeth * 2; ++i) {
        const float a = tw::Mathf::PI * 2 * i / (kTeeth * 2);
        const float r = i % 2 == 0 ? 1.f : 0.78f;
        teeth.push_back({0.5f + 0.5f * r * std::cos(a), 0.5f + 0.5f * r * std::sin(a)});
    }
    return tw::Shapes::Polygon("ArenaSaw", 256, 256, teeth);
}

// A spinning circular saw on a post.
GameObject& Saw(GameObject& parent, const std::string& name, Vec2 at, float radius) {
    GameObject& root = ObstacleRoot(parent, name, at);
    auto& body = root.AddComponent<tw::Rigidbody2D>();
    // A kinematic body is not moved by gravity or contacts, so fighters cannot push the saw off
    // its place while AutoRotate turns it.
    body.SetBodyType(tw::RigidbodyType2D::Kinematic);
    // The collider ends between the notches and the tips of the drawn teeth: for a radius of 1.8
    // it is 1.62, with notches at about 1.4 and tips at 1.8.
    root.AddComponent<tw::CircleCollider2D>().SetRadius(radius * 0.9f);
    auto& blade = root.AddComponent<tw::SpriteRenderer>(SawSprite(), Hex(0xD8DEE9));
    blade.SetSize({radius * 2, radius * 2});
    blade.SetSortingOrder(kObstacleOrder);
    Sprite(root, "Hub", tw::Shapes::Circle(128), {radius * 0.7f, radius * 0.7f},
           Hex(Palette::kEnemyRing), kObstacleOrder + 1);
    auto& spin = root.AddComponent<AutoRotate>();
    spin.add = -180;
    spin.time = 0.35f;
    return root;
}

// A bed of spikes standing on the floor or hanging from the ceiling.
GameObject& Spikes(GameObject& parent, const std::string& name, Vec2 at, float width, bool up) {
    // The root lies on the line of the spikes' bases, and each spike is a part with its own
    // collider. The base plate is only drawn.
    GameObject& root = ObstacleRoot(parent, name, at);
    const float h = 1.4f;
    // Rounding down makes the spikes at least 0.9 wide, and the step then spreads them over the
    // full width: 12 gives 13 spikes of about 0.92, and 16 gives 17 of about 0.94. The width must
    // be at least 0.9, or the count is zero.
    const int count = static_cast<int>(width / 0.9f);
    const float step = width / static_cast<float>(count);
    const float dir = up ? 1.f : -1.f;
    Sprite(root, "Base", tw::Shapes::RoundedBox(64, 16, 4), {width, 0.3f}, Hex(0x5A4E8C),
           kObstacleOrder, {0, 0});
    for (int i = 0; i < count; ++i) {
        const float x = -width / 2 + step * (i + 0.5f);
        GameObject& spike = Part(root, "Spike" + std::to_string(i));
        // Half a height away from the root puts the spike's wide end on the root's line and its
        // tip 1.4 from it, above or below depending on dir.
        spike.transform().SetLocalPosition({x, dir * h / 2});
        auto& r = spike.AddComponent<tw::SpriteRenderer>(
            tw::Shapes::Polygon(up ? "ArenaSpikeUp" : "ArenaSpikeDown", 64, 96,
                                up ? std::vector<Vec2>{{0, 0}, {1, 0}, {0.5f, 1}}
                                   : std::vector<Vec2>{{0, 1}, {0.5f, 0}, {1, 1}}),
            Hex(0xE5E9F0));
        r.SetSize({step, h});
        r.SetSortingOrder(kObstacleOrder);
        // The same triangle as the sprite's, but in units round the spike's centre instead of the
        // 0 to 1 square, so the two must be changed together. Both variants list their corners
        // counter-clockwise.
        spike.AddComponent<tw::PolygonCollider2D>().SetPoints(
            up ? std::vector<Vec2>{{-step / 2, -h / 2}, {step / 2, -h / 2}, {0, h / 2}}
               : std::vector<Vec2>{{-step / 2, h / 2}, {0, -h / 2}, {step / 2, h / 2}});
    }
    return root;
}

// A spiked ball on an arm turning round a pivot.
GameObject& Swing(GameObject& parent, const std::string& name, Vec2 at, float arm, float period) {
    // The root is the pivot. Arm and ball are its children, so turning the root alone carries them
    // round, and the ball's centre stays one arm's length away.
    GameObject& root = ObstacleRoot(parent, name, at);
    auto& body = root.AddComponent<tw::Rigidbody2D>();
    body.SetBodyType(tw::RigidbodyType2D::Kinematic);
    Sprite(root, "Pivot", tw::Shapes::Circle(128), {0.8f, 0.8f}, Hex(Palette::kGold),
           kObstacleOrder + 2);
    GameObject& rod = Part(root, "Arm");
    // Centred halfway down, the rod reaches from the pivot to the ball's centre. It gets no
    // collider, so the ball is the part that hits.
    rod.transform().SetLocalPosition({0, -arm / 2});
    auto& rodSprite =
        rod.AddComponent<tw::SpriteRenderer>(tw::Shapes::RoundedBox(16, 64, 6), Hex(0x8F86B8));
    rodSprite.SetSize({0.3f, arm});
    rodSprite.SetSortingOrder(kObstacleOrder);
    GameObject& ball = Part(root, "Ball");
    ball.transform().SetLocalPosition({0, -arm});
    // Slightly smaller than the drawn ball, whose teeth reach 1.1.
    ball.AddComponent<tw::CircleCollider2D>().SetRadius(0.9f);
    auto& ballSprite = ball.AddComponent<tw::SpriteRenderer>(SawSprite(), Hex(0xA3A9B8));
    ballSprite.SetSize({2.2f, 2.2f});
    ballSprite.SetSortingOrder(kObstacleOrder + 1);
    auto& spin = root.AddComponent<AutoRotate>();
    spin.add = 360;
    spin.time = period;
    return root;
}

// Does nothing when the path already loads, so building the scene again does not register the
// template twice. The builder captures nothing and so depends on no object of the scene that
// registered it.
void RegisterSpawnEffect() {
    if (tw::Resources::Load(kWeaponSpawnEffectPath)) return;
    tw::Resources::Register(kWeaponSpawnEffectPath, [](GameObject& root) {
        tw::ParticleSettings s;
        s.duration = 0.5f;
        s.startLifetime = {0.5f, 0.9f};
        s.startSpeed = {1.5f, 3.5f};
        s.startSize = {0.25f, 0.5f};
        s.startColor = Hex(Palette::kGold);
        s.startColor2 = Hex(Palette::kHeroRing);
        s.rateOverTime = 40;
        s.shapeRadius = 0.6f;
        s.sizeOverLifeEnd = 0.2f;
        root.AddComponent<tw::ParticleSystem>(s);
        auto& ring = root.AddComponent<tw::SpriteRenderer>(tw::Shapes::Ring(256, 18),
                                                           Hex(Palette::kGold, 0.8f));
        ring.SetSize({2.2f, 2.2f});
    });
}

}  // namespace

GameplayManager& Build(tw::Scene&) {
    // Has to come before any wall, obstacle or graph mask is made, as they all look their layers
    // up by name.
    CombatLayers::Define();
    RegisterCombatTemplates();
    RegisterSpawnEffect();

    GameObject& world = GameObject::Create("Arena");
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    tw::Camera& cam = camObj.AddComponent<tw::Camera>();
    cam.SetOrthographicSize(kCamZoomIn);
    cam.SetBackgroundColor(Hex(Palette::kNight));
    Backdrop(camObj, world);
    Walls(world);
    Follow(camObj, world);

    GameObject& graphObj = GameObject::Create("PathGraph");
    tw::GridGraph& graph = graphObj.AddComponent<tw::GridGraph>();
    graph.rect = kArena;
    graph.cellSize = 0.5f;
    // Walls and obstacles both count as blocked for the graph. Obstacles are in the mask because
    // one of them may stand in the arena after the match's roll.
    graph.obstacleMask = tw::LayerBit(Layer(CombatLayers::kWallName)) |
                         tw::LayerBit(Layer(CombatLayers::kObstacleName));
    graph.collisionDiameter = 3;

    // Obstacle groups: levels 0-14 mostly a saw, 15-29 spikes and swings, 30 the lot.
    GameObject& hazards = GameObject::Create("Obstacles");
    auto& obstacles = hazards.AddComponent<ObstaclesManager>();
    obstacles.pathGraph = tw::Ref<tw::GridGraph>(graph);
    obstacles.autoScan = false;
    auto on = [](GameObject& g, int percent) {
        return ObstaclesManager::Obstacle{tw::Ref<GameObject>(g), percent};
    };
    // The order of these calls is the group's index, and each group serves 15 levels, so level 20
    // uses the second one. Here the saw has 40 percent and the spikes 30, which leaves 30 for an
    // empty arena.
    obstacles.obstacles.push_back(
        {{on(Saw(hazards, "Saw", {0, -2}, 1.8f), 40),
          on(Spikes(hazards, "FloorSpikes", {0, kArena.y + 0.2f}, 12, true), 30)}});
    // 35 + 25 + 25 leaves 15 percent for no obstacle. The ceiling spikes hang from y = 15.8 with
    // their tips at 14.4.
    obstacles.obstacles.push_back(
        {{on(Swing(hazards, "Swing", {0, 6}, 6, 3.f), 35),
          on(Saw(hazards, "TwinSaw", {-10, 3}, 2.2f), 25),
          on(Spikes(hazards, "CeilingSpikes", {0, kArena.y + kArena.height - 0.2f}, 16, false),
             25)}});
    // At 100 percent nothing is left for an empty arena. With the pivot at y = 8 and an arm of 8,
    // the ball's centre swings between y = 0 and the ceiling line at y = 16.
    obstacles.obstacles.push_back({{on(Swing(hazards, "GreatSwing", {0, 8}, 8, 2.4f), 100)}});

    GameObject& spawns = GameObject::Create("SpawnPoints");
    const Vec2 fighterPoints[] = {{-24, -10}, {24, -10}, {-24, 10}, {24, 10},
                                  {0, 11},    {0, -11},  {-13, 0},  {13, 0}};
    GameObject& weapons = GameObject::Create("WeaponSpawnPoints");
    const Vec2 weaponPoints[] = {{-8, -6}, {8, -6}, {-16, 5}, {16, 5}, {0, 4}};

    GameObject& match = GameObject::Create("GameplayManager");
    match.AddComponent<GameManager>();
    auto& manager = match.AddComponent<GameplayManager>();
    int i = 0;
    // The parent is left at its default place, so these local positions are arena coordinates. The
    // managers' list keeps the order of the array, and the names carry the same index.
    for (Vec2 p : fighterPoints) {
        GameObject& s = spawns.CreateChild("Spawn" + std::to_string(i++));
        s.transform().SetLocalPosition(p);
        manager.spawnPositions.emplace_back(s.transform());
    }
    // Restarts the numbering for the weapon points' names.
    i = 0;
    for (Vec2 p : weaponPoints) {
        GameObject& s = weapons.CreateChild("WeaponSpawn" + std::to_string(i++));
        s.transform().SetLocalPosition(p);
        manager.weaponSpawnPositions.emplace_back(s.transform());
    }
    // The same graph that the ObstaclesManager rescans, so the match works with paths that take
    // the rolled obstacle into account.
    manager.pathGraph = tw::Ref<tw::GridGraph>(graph);
    manager.cam = tw::Ref<tw::Camera>(cam);
    // Must be the path registered by RegisterSpawnEffect, which is why both use the one constant.
    manager.spawnEffect = kWeaponSpawnEffectPath;

    EffectManager& effects = GameObject::Create("EffectManager").AddComponent<EffectManager>();
    EffectTemplates::Configure(effects);
    // Set after Configure, so this value stands whatever Configure writes.
    effects.poolSizeAtStart = CombatTuning::kEffectPoolSizes;
    GameObject::Create("FreeWeaponManager").AddComponent<FreeWeaponManager>().distanceToGetWeapon =
        CombatTuning::kPickUpReach;
    // The controller is a component of the match object, so the reference is good only as long as
    // that object lives.
    return manager;
}

}  // namespace MainGameplayScene
