/*
 * Builds a complete fighter on an empty root object and registers one such builder per roster
 * entry. BuildFighter sets up the root, then walks kLimbs in order, giving a limb its body,
 * collider, joint, sprites and scripts, and last adds what needs finished limbs or belongs to the
 * hero alone. Dress and PaintAhead both get sprites through ArtOf, so painting ahead fills the
 * very atlas entries that building later asks for.
 */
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
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/CombatTuning.h"
#include "game/combat/DamageDetetor.h"
#include "game/combat/ElementRagdoll.h"
#include "game/combat/FighterArt.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/FighterSorting.h"
#include "game/combat/LimbStrokes.h"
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

// Goes by the last letter, so names in kLimbs must not be empty, and a middle part's name must not
// end in L. "Torso" and "Head" count as not far.
bool IsFarSide(const LimbLayout& limb) {
    return limb.name.back() == 'L';
}

// Returns the renderer so that a caller can go on to set its size.
tw::SpriteRenderer& AddArt(GameObject& g, tw::SpriteRef sprite, tw::Color color, int sortingLayer,
                           int order) {
    auto& sr = g.AddComponent<tw::SpriteRenderer>(std::move(sprite), color);
    sr.SetSortingLayer(sortingLayer);
    sr.SetSortingOrder(order);
    return sr;
}

// The sprites of one limb's part of the stick figure, from the shared atlas (painted on first use).
struct LimbArt {
    // Parts that a limb does not have stay empty, and Dress skips them.
    LimbStrokes strokes;
    tw::SpriteRef fill, outline, halo, face, glove;
};

LimbArt ArtOf(const LimbLayout& limb, const FighterLook& look, float scale, bool isPlayer) {
    LimbArt art{.strokes = LimbStrokes::Of(limb, scale)};
    const LimbStrokes& strokes = art.strokes;
    art.fill = FighterArt::Fill(strokes, look.head, IsFarSide(limb) ? look.farFill : look.fill);
    art.outline = FighterArt::Band(strokes, look.head, FighterArt::kOutline);
    // The band grows by 0.06 + 0.07 = 0.13 units; the inner 0.06 is hidden under the ink drawn
    // above it.
    if (isPlayer)
        art.halo = FighterArt::Band(strokes, look.head, FighterArt::kOutline + FighterArt::kHalo);
    if (limb.type == BodyType::Head) art.face = FighterArt::Face(look, strokes.headRadius);
    if (limb.type == BodyType::DownArm && look.headgear == Headgear::Gloves)
        art.glove = FighterArt::Glove(look, strokes);
    return art;
}

// The limb's part of the stick figure. The fill comes first: it is the limb's sprite, the one a
// hit flashes and a held weapon sorts itself above. The outline (and the hero's band) lie under
// every fill of the figure, so they only show round its silhouette.
void Dress(GameObject& g, const LimbLayout& limb, const FighterLook& look, float scale,
           int sortingLayer, bool isPlayer) {
    const LimbArt art = ArtOf(limb, look, scale, isPlayer);
    // The side decides only for arms and legs. Head and torso would come out as near limbs by
    // name, so the next two lines replace their order.
    int order = IsFarSide(limb) ? FighterSorting::kFarLimb : FighterSorting::kNearLimb;
    if (limb.type == BodyType::Head) order = FighterSorting::kHead;
    if (limb.type == BodyType::Body) order = FighterSorting::kBody;
    AddArt(g, art.fill, tw::Color::White(), sortingLayer, order);
    AddArt(g, art.outline, look.rim, sortingLayer, FighterSorting::kOutline);
    if (art.halo) AddArt(g, art.halo, look.mark, sortingLayer, FighterSorting::kHalo);
    if (art.face) {
        // The size is set to the width Face is designed for: a head radius of 0.32 gives 0.32 *
        // 4.4 = 1.408 units.
        AddArt(g, art.face, tw::Color::White(), sortingLayer, FighterSorting::kFace)
            .SetSize(Vec2{1, 1} * art.strokes.headRadius * FighterArt::kHeadCanvas);
    }
    // One step above its own forearm: 1 on the far arm, still behind the torso at 3, and 7 on the
    // near one.
    if (art.glove) AddArt(g, art.glove, tw::Color::White(), sortingLayer, order + 1);
}

// The returned art is dropped; what counts is that the atlas now holds it. The scale must be the
// one BuildFighter uses, because limb sizes are part of the sprite keys.
void PaintAhead(const FighterLook& look, bool isPlayer) {
    for (const LimbLayout& limb : FighterDefinition::kLimbs)
        ArtOf(limb, look, look.scale, isPlayer);
    if (isPlayer) FighterArt::FeetMark();
}

}  // namespace

namespace FighterTemplates {

// Adds components and children without looking for existing ones, so it is meant to run once on a
// fresh root.
void BuildFighter(GameObject& root, const FighterLook& look, bool isPlayer) {
    const float k = look.scale;
    // Mass follows the area of a flat body: at scale 1.5 it is 2.25 times as much, so the root
    // weighs 18 instead of 8.
    const float massScale = k * k;
    const int layer = isPlayer ? CombatLayers::kPlayer : CombatLayers::kEnemy;
    const int sortingLayer = isPlayer ? FighterSorting::kPlayerLayer : FighterSorting::kEnemyLayer;
    root.SetLayer(layer);

    auto& rootBody = root.AddComponent<tw::Rigidbody2D>();
    // The root neither falls nor turns, which gives the limbs hung from it an upright support.
    rootBody.SetGravityScale(0);
    rootBody.SetMass(FighterDefinition::kRootMass * massScale);
    rootBody.SetFreezeRotation(true);
    rootBody.SetDrag(CombatTuning::kRootDrag);
    root.AddComponent<tw::CircleCollider2D>(FighterDefinition::kRootRadius * k);

    auto& fighter = root.AddComponent<CharacterManager>();
    fighter.isPlayer = isPlayer;
    // The cast gives both branches one common type, which the conditional needs. The reference is
    // kept because the hands can be filled in only after the limbs exist.
    WeaponManager& weapons = isPlayer
                                 ? static_cast<WeaponManager&>(root.AddComponent<WeaponPlayer>())
                                 : root.AddComponent<WeaponEnemy>();
    if (isPlayer) {
        root.AddComponent<RagdollMan>().force = CombatTuning::kDragSpeed;
    } else {
        // An enemy gets a path agent where the hero has RagdollMan. The destination setter is
        // given no target here.
        auto& agent = root.AddComponent<tw::AIPath>();
        agent.maxSpeed = CombatTuning::kAgentSpeed;
        agent.repathRate = CombatTuning::kAgentRepathSeconds;
        agent.endReachedDistance = 0.3f;
        root.AddComponent<tw::AIDestinationSetter>();
    }

    std::vector<GameObject*> made;
    // Looks among the limbs made so far and falls back to the root. That is how the torso, with
    // its empty parent name, gets there; a limb listed before its parent would wrongly land there
    // too, so the order of kLimbs matters.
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
        // Centres in kLimbs are measured from the pelvis, but a child is placed relative to its
        // parent. UpperArmL at {-0.25, 0.56} under the torso at {0, 0.45} goes to {-0.25, 0.11},
        // times the scale.
        g.transform().SetLocalPosition((limb.center - parentCenter) * k);

        auto& body = g.AddComponent<tw::Rigidbody2D>();
        body.SetMass(limb.mass * massScale);
        body.SetAngularDrag(CombatTuning::kLimbAngularDrag);
        body.SetDrag(CombatTuning::kLimbDrag);
        // A width of 0 marks a round limb whose size.y is the radius, as for the head; the others
        // are upright capsules.
        if (limb.size.x == 0)
            g.AddComponent<tw::CircleCollider2D>(limb.size.y * k);
        else
            g.AddComponent<tw::CapsuleCollider2D>(limb.size * k, tw::CapsuleDirection2D::Vertical);
        auto& hinge = g.AddComponent<tw::HingeJoint2D>();
        // The parent's body is there already: the root's was added above, and a parent limb got
        // its own in an earlier pass.
        hinge.SetConnectedBody(parent->GetComponent<tw::Rigidbody2D>());
        // The anchor is in the limb's own frame: LowerArmL has its pin at 0.33 and its centre at
        // 0.1, so it hangs from a point 0.23 above its middle.
        hinge.SetAnchor((limb.pin - limb.center) * k);
        hinge.SetUseLimits(true);
        hinge.SetLimits({limb.lower, limb.upper});
        // A motor held at zero speed works as joint friction: the limb keeps its pose unless
        // something moves it.
        hinge.SetUseMotor(true);
        // Torque grows with mass and with length, so the scale counts three times: at 1.5 the
        // torso's 14 becomes 14 * 3.375 = 47.25. With less, big fighters would go limp.
        hinge.SetMotor({0, limb.stiffness * massScale * k});

        Dress(g, limb, look, k, sortingLayer, isPlayer);
        g.AddComponent<DamageDetetor>().Type = limb.type;
        g.AddComponent<ElementRagdoll>();
        // Of the limbs in kLimbs, the torso is the one that does not trail.
        if (limb.trails) g.AddComponent<RigControl>();
        // From here on `find` can return this limb as a parent.
        made.push_back(&g);
    }
    if (isPlayer) {
        // The hero's colour round the figure (above) and a ring at its feet: the player's
        // fighter is told from every enemy at a glance, whatever their tints. The root never
        // turns, so the ring stays level.
        GameObject& mark = root.CreateChild(kHeroMarkName);
        // The distance is that of a standard fighter, so it is scaled like the limbs.
        mark.transform().SetLocalPosition({0, -FighterDefinition::kFeetBelowPelvis * k});
        AddArt(mark, FighterArt::FeetMark(), look.mark, sortingLayer, FighterSorting::kFeetMark)
            .SetSize(Vec2{FighterArt::kFeetMarkWidth, FighterArt::kFeetMarkHeight} * k);
        SkillEffects::AddTo(root);
        // Enemies come at the head from above, feet first: a head loses against every part.
        GameObject& aim = root.CreateChild(CharacterManager::kEnemyAimName);
        // At scale 1 an enemy's feet hang 1.15 below its pelvis. With the pelvis on this point
        // they end 0.75 above the hero's, just under the head, which spans 0.91 to 1.55.
        aim.transform().SetLocalPosition({0, kEnemyAimHeight * k});
    }
    // This has to wait for the loop to finish. A name missing from kLimbs would quietly yield the
    // root's body, so the hand names must match the table.
    weapons.leftHand = tw::Ref<tw::Rigidbody2D>(
        find(FighterDefinition::kLeftHand)->GetComponent<tw::Rigidbody2D>());
    weapons.rightHand = tw::Ref<tw::Rigidbody2D>(
        find(FighterDefinition::kRightHand)->GetComponent<tw::Rigidbody2D>());
}

// Makes the look the same way as Register does, so key and scale agree with the fighter built
// later.
void PaintHeroAhead(int heroId) {
    for (const HeroRosterEntry& hero : kHeroRoster)
        if (hero.id == heroId) PaintAhead(FighterLooks::ForHero(hero), true);
}

void PaintEnemyAhead(int enemyId) {
    for (const EnemyRosterEntry& enemy : kEnemyRoster)
        if (enemy.id == enemyId) PaintAhead(FighterLooks::ForEnemy(enemy), false);
}

void Register() {
    for (const HeroRosterEntry& hero : kHeroRoster) {
        const std::string path = HeroesHolder::HeroInGamePath(hero.id);
        // A path that already loads is left alone, which makes a second call harmless.
        if (tw::Resources::Load(path)) continue;
        // The look is made now and stored by value in the builder, so it outlives this loop and
        // later fighters reuse it.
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
