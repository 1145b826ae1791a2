#include "game/combat/FighterTemplates.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/nav/AIDestinationSetter.h"
#include "engine/nav/AIPath.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/CombatTuning.h"
#include "game/combat/DamageDetetor.h"
#include "game/combat/ElementRagdoll.h"
#include "game/combat/FighterArt.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/FighterSorting.h"
#include "game/combat/RagdollMan.h"
#include "game/combat/RigControl.h"
#include "game/combat/SkillEffects.h"
#include "game/combat/WeaponEnemy.h"
#include "game/combat/WeaponPlayer.h"
#include "game/data/HeroesHolder.h"

using tw::GameObject;
using tw::Vec2;

namespace {

// Above the pelvis, where an enemy's pelvis aims: its feet then reach the hero's head.
constexpr float kEnemyAimHeight = 1.9f;
// The hero's mark: centred on the chest, a little wider than the figure is tall.
constexpr float kHeroMarkHeight = 0.45f;
constexpr float kHeroMarkSize = 2.5f;

bool IsFarSide(const LimbLayout& limb) {
    return limb.name.back() == 'L';
}

void Dress(GameObject& g, const LimbLayout& limb, const FighterLook& look, float scale,
           int sortingLayer) {
    const Vec2 size = limb.size * scale;
    tw::SpriteRef sprite;
    Vec2 drawn = size;
    int order = FighterSorting::kBody;
    if (limb.type == BodyType::Head) {
        sprite = FighterArt::Head(look, size.y);
        drawn = Vec2{size.y, size.y} * FighterArt::kHeadCanvas;
        order = FighterSorting::kHead;
    } else if (limb.type == BodyType::Body) {
        sprite = FighterArt::Torso(look, size);
    } else {
        const auto end = limb.type == BodyType::DownArm   ? FighterArt::LimbEnd::Fist
                         : limb.type == BodyType::DownLeg ? FighterArt::LimbEnd::Foot
                                                          : FighterArt::LimbEnd::None;
        sprite = FighterArt::Limb(look, size, IsFarSide(limb), end);
        order = IsFarSide(limb) ? FighterSorting::kFarLimb : FighterSorting::kNearLimb;
    }
    auto& sr = g.AddComponent<tw::SpriteRenderer>(std::move(sprite));
    sr.SetSize(drawn);
    sr.SetSortingLayer(sortingLayer);
    sr.SetSortingOrder(order);
}

}  // namespace

namespace FighterTemplates {

void BuildFighter(GameObject& root, const FighterLook& look, bool isPlayer) {
    const float k = look.scale;
    const float massScale = k * k;
    const int layer = isPlayer ? CombatLayers::kPlayer : CombatLayers::kEnemy;
    const int sortingLayer = isPlayer ? FighterSorting::kPlayerLayer : FighterSorting::kEnemyLayer;
    root.SetLayer(layer);

    auto& rootBody = root.AddComponent<tw::Rigidbody2D>();
    rootBody.SetGravityScale(0);
    rootBody.SetMass(FighterDefinition::kRootMass * massScale);
    rootBody.SetFreezeRotation(true);
    rootBody.SetDrag(CombatTuning::kRootDrag);
    root.AddComponent<tw::CircleCollider2D>(FighterDefinition::kRootRadius * k);
    auto& hip = root.AddComponent<tw::SpriteRenderer>(
        FighterArt::Hip(look, FighterDefinition::kRootRadius * k));
    hip.SetSize(Vec2{2, 2} * FighterDefinition::kRootRadius * k);
    hip.SetSortingLayer(sortingLayer);
    hip.SetSortingOrder(FighterSorting::kHip);

    auto& fighter = root.AddComponent<CharacterManager>();
    fighter.isPlayer = isPlayer;
    WeaponManager& weapons = isPlayer
                                 ? static_cast<WeaponManager&>(root.AddComponent<WeaponPlayer>())
                                 : root.AddComponent<WeaponEnemy>();
    if (isPlayer) {
        root.AddComponent<RagdollMan>().force = CombatTuning::kDragSpeed;
    } else {
        auto& agent = root.AddComponent<tw::AIPath>();
        agent.maxSpeed = CombatTuning::kAgentSpeed;
        agent.repathRate = CombatTuning::kAgentRepathSeconds;
        agent.endReachedDistance = 0.3f;
        root.AddComponent<tw::AIDestinationSetter>();
    }

    std::vector<GameObject*> made;
    auto find = [&](std::string_view name) -> GameObject* {
        for (GameObject* g : made)
            if (g->name() == name) return g;
        return &root;
    };
    for (const LimbLayout& limb : FighterDefinition::kLimbs) {
        GameObject* parent = find(limb.parent);
        const int parentIndex = FighterDefinition::IndexOf(limb.parent);
        const Vec2 parentCenter =
            parentIndex < 0 ? Vec2{}
                            : FighterDefinition::kLimbs[static_cast<size_t>(parentIndex)].center;
        GameObject& g = parent->CreateChild(std::string(limb.name));
        g.SetLayer(layer);
        g.transform().SetLocalPosition((limb.center - parentCenter) * k);

        auto& body = g.AddComponent<tw::Rigidbody2D>();
        body.SetMass(limb.mass * massScale);
        body.SetAngularDrag(CombatTuning::kLimbAngularDrag);
        body.SetDrag(CombatTuning::kLimbDrag);
        if (limb.size.x == 0)
            g.AddComponent<tw::CircleCollider2D>(limb.size.y * k);
        else
            g.AddComponent<tw::CapsuleCollider2D>(limb.size * k, tw::CapsuleDirection2D::Vertical);
        auto& hinge = g.AddComponent<tw::HingeJoint2D>();
        hinge.SetConnectedBody(parent->GetComponent<tw::Rigidbody2D>());
        hinge.SetAnchor((limb.pin - limb.center) * k);
        hinge.SetUseLimits(true);
        hinge.SetLimits({limb.lower, limb.upper});
        // A motor held at zero speed works as joint friction: the limb keeps its pose unless
        // something moves it.
        hinge.SetUseMotor(true);
        hinge.SetMotor({0, limb.stiffness * massScale * k});

        Dress(g, limb, look, k, sortingLayer);
        g.AddComponent<DamageDetetor>().Type = limb.type;
        g.AddComponent<ElementRagdoll>();
        if (limb.trails) g.AddComponent<RigControl>();
        made.push_back(&g);
    }
    if (isPlayer) {
        // A ring of the hero's colour behind the figure: the player's fighter is told from every
        // enemy at a glance, whatever their tints. The root never turns, so neither does it.
        GameObject& mark = root.CreateChild("HeroMark");
        mark.transform().SetLocalPosition({0, kHeroMarkHeight * k});
        tw::Color glow = look.accent;
        glow.a = 0.16f;
        auto& disc = mark.AddComponent<tw::SpriteRenderer>(tw::Shapes::Circle(128), glow);
        disc.SetSize(Vec2{kHeroMarkSize, kHeroMarkSize} * k);
        disc.SetSortingLayer(sortingLayer);
        disc.SetSortingOrder(FighterSorting::kFarLimb - 2);
        GameObject& rim = mark.CreateChild("Ring");
        auto& ring = rim.AddComponent<tw::SpriteRenderer>(tw::Shapes::Ring(128, 9), look.accent);
        ring.SetSize(Vec2{kHeroMarkSize, kHeroMarkSize} * k);
        ring.SetSortingLayer(sortingLayer);
        ring.SetSortingOrder(FighterSorting::kFarLimb - 1);
        SkillEffects::AddTo(root);
        // Enemies come at the head from above, feet first: a head loses against every part.
        GameObject& aim = root.CreateChild(CharacterManager::kEnemyAimName);
        aim.transform().SetLocalPosition({0, kEnemyAimHeight * k});
    }
    weapons.leftHand = tw::Ref<tw::Rigidbody2D>(
        find(FighterDefinition::kLeftHand)->GetComponent<tw::Rigidbody2D>());
    weapons.rightHand = tw::Ref<tw::Rigidbody2D>(
        find(FighterDefinition::kRightHand)->GetComponent<tw::Rigidbody2D>());
}

void Register() {
    for (const HeroRosterEntry& hero : kHeroRoster) {
        const std::string path = HeroesHolder::HeroInGamePath(hero.id);
        if (tw::Resources::Load(path)) continue;
        tw::Resources::Register(path, [look = FighterLooks::ForHero(hero)](GameObject& root) {
            BuildFighter(root, look, true);
        });
    }
    for (const EnemyRosterEntry& enemy : kEnemyRoster) {
        const std::string path = HeroesHolder::EnemyInGamePath(enemy.id);
        if (tw::Resources::Load(path)) continue;
        tw::Resources::Register(path, [look = FighterLooks::ForEnemy(enemy)](GameObject& root) {
            BuildFighter(root, look, false);
        });
    }
}

}  // namespace FighterTemplates
