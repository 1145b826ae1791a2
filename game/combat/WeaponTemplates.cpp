/*
 * Builds weapon objects in code and registers one builder per roster entry under its resource
 * path. Register has to run before a path is loaded for the template to be found there.
 * BuildWeapon places the collider and the art around the same grip point from GripY, with the
 * weapon pointing along positive x.
 */
#include "game/combat/WeaponTemplates.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/DamageDetetor.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/FighterSorting.h"
#include "game/combat/WeaponArt.h"
#include "game/combat/WeaponDetail.h"
#include "game/data/HeroesHolder.h"

namespace {

// The word a hit with each weapon shows after the struck part: "HEAD AXE".
constexpr std::array<const char*, 10> kHitNames{"KNIFE", "BAT",   "DAGGER", "SWORD", "AXE",
                                                "BLADE", "SPEAR", "HAMMER", "AXE",   "GREATSWORD"};

}  // namespace

namespace WeaponTemplates {

float GripY() {
    const LimbLayout& hand = FighterDefinition::kLimbs[static_cast<size_t>(
        FighterDefinition::IndexOf(FighterDefinition::kRightHand))];
    // Half the limb's width above its lower end. A limb 0.4 wide and 1.0 long ends at -0.5, so the
    // grip lies at -0.3.
    return -(hand.size.y - hand.size.x) * 0.5f;
}

void BuildWeapon(tw::GameObject& root, const WeaponRosterEntry& weapon) {
    const WeaponArt::Shape shape = WeaponArt::ShapeOf(weapon.shape);
    root.SetLayer(CombatLayers::kFreeWeapon);
    auto& body = root.AddComponent<tw::Rigidbody2D>();
    body.SetMass(shape.mass);
    body.SetAngularDrag(1);
    const float grip = GripY();
    const float reach = shape.length - shape.back;  // beyond the fist
    auto& hit = root.AddComponent<tw::BoxCollider2D>(tw::Vec2{reach, shape.hitThickness});
    // The box starts at the fist and runs forward. With length 2 and back 0.5, reach is 1.5 and
    // the box covers x from 0 to 1.5.
    hit.SetOffset({reach * 0.5f, grip});
    auto& joint = root.AddComponent<tw::FixedJoint2D>();
    joint.SetEnabled(false);
    auto& detail = root.AddComponent<WeaponDetail>();
    detail.ID = weapon.id;
    // The remainder keeps the index inside the table: an id of 12 would read entry 2, "DAGGER".
    detail.Name = kHitNames[static_cast<size_t>(weapon.id) % kHitNames.size()];
    root.AddComponent<DamageDetetor>().Type = BodyType::Weapon;

    tw::GameObject& art = root.CreateChild("Art");
    art.SetLayer(CombatLayers::kFreeWeapon);
    // Shifts the centred art so that `back` of it lies behind the fist. The same length 2 and back
    // 0.5 put the centre at 0.5, and the art covers x from -0.5 to 1.5.
    art.transform().SetLocalPosition({shape.length * 0.5f - shape.back, grip});
    auto& sprite = art.AddComponent<tw::SpriteRenderer>(WeaponArt::Sprite(weapon.shape));
    sprite.SetSize({shape.length, shape.thickness});
    sprite.SetSortingLayer(FighterSorting::kPlayerLayer);
    sprite.SetSortingOrder(FighterSorting::kNearLimb + 1);
}

void Register() {
    for (const WeaponRosterEntry& weapon : kWeaponRoster) {
        const std::string path = HeroesHolder::WeaponPath(weapon.id);
        // A path that already loads keeps its template, so calling Register again replaces
        // nothing.
        if (tw::Resources::Load(path)) continue;
        tw::Resources::Register(path,
                                [weapon](tw::GameObject& root) { BuildWeapon(root, weapon); });
    }
}

}  // namespace WeaponTemplates
