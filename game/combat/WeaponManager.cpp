/*
 * Carries a fighter's weapons from arming to the knock-out. Awake collects the joints, and Start
 * then runs SetupWeapon, whose base version strikes the joints of weapons in the hands off that
 * list, so the order of the two matters. A hand counts as empty when its transform has no
 * children, and WeaponDetail does the actual fastening and parenting that this test relies on.
 * DeathEffect uses both the hands and the joint list to take everything apart.
 */
#include "game/combat/WeaponManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/WeaponDetail.h"
#include "game/data/DataGameManager.h"

WeaponManager::WeaponManager() {
    // A fighter's joints: a ragdoll's dozen or so, and its weapons'.
    constexpr size_t kJointRoom = 24;
    joint2ds.reserve(kJointRoom);
    found_.reserve(kJointRoom);
}

void WeaponManager::Awake() {
    gameObject().GetComponentsInChildren<tw::Joint2D>(found_);
    for (tw::Joint2D* joint : found_)
        joint2ds.emplace_back(joint);
    found_.clear();
}

void WeaponManager::PrepareAhead() {
    const size_t joints = gameObject().GetComponentsInChildren<tw::Joint2D>(true).size();
    joint2ds.reserve(joints);
    found_.reserve(joints);
    // One place is enough, since a weapon is given only to a hand without children.
    for (tw::Rigidbody2D* hand : {rightHand.Get(), leftHand.Get()})
        if (hand) hand->gameObject().ReserveChildren(1);
}

void WeaponManager::Start() {
    SetupWeapon();
}

// The registry is fetched on first use. If there is none either, a shared default holder is
// returned, so callers get a valid reference.
const HeroesHolder& WeaponManager::Holder() {
    if (!heroesHolder) heroesHolder = DataGameManager::Instance().heroesHolder;
    static const HeroesHolder kEmpty;
    return heroesHolder ? *heroesHolder : kEmpty;
}

// A missing hand counts as not empty, so callers may use the hand without a null check once this
// returns true.
bool WeaponManager::HandIsEmpty(const tw::Rigidbody2D* hand) {
    return hand && hand->transform().childCount() == 0;
}

void WeaponManager::GiveWeapon(int weaponId) {
    const HeroesHolder& holder = Holder();
    // The id is both the index into ListWeapons and the key of the table row; -1, meaning no
    // weapon, is turned away here.
    if (weaponId < 0 || weaponId >= static_cast<int>(holder.ListWeapons.size())) return;
    const auto row = DataGameManager::Instance().SelectWeaponDataWithId(weaponId);
    const int num = row ? row->num : 0;
    const tw::Template* weaponTemplate =
        holder.ListWeapons[static_cast<size_t>(weaponId)].WeaponTemplate();
    if (!weaponTemplate) return;
    // A `num` of 1 gives a single weapon to the first empty hand, right before left. Any other
    // value, including the 0 used when the row is missing, fills each empty hand: with 2 and the
    // right hand occupied, only the left gets one.
    if (num == 1) {
        if (HandIsEmpty(rightHand.Get()))
            SpawnWeapon(*weaponTemplate, true);
        else if (HandIsEmpty(leftHand.Get()))
            SpawnWeapon(*weaponTemplate, false);
        return;
    }
    if (HandIsEmpty(rightHand.Get())) SpawnWeapon(*weaponTemplate, true);
    if (HandIsEmpty(leftHand.Get())) SpawnWeapon(*weaponTemplate, false);
}

void WeaponManager::SpawnWeapon(const tw::Template& weaponTemplate, bool isRightHand) {
    tw::Rigidbody2D* hand = (isRightHand ? rightHand : leftHand).Get();
    if (!hand) return;
    const tw::Vec2 at = hand->transform().position();
    GameplayManager* match = GameplayManager::Instance();
    tw::GameObject& weapon =
        match ? match->Spawn(weaponTemplate, at, 0) : tw::Instantiate(weaponTemplate, at, 0);
    if (WeaponDetail* detail = weapon.GetComponent<WeaponDetail>())
        detail->SetIsFreeWeapon(false, hand, isRightHand, HeldLayer(), true);
}

// Held weapons are dropped through the hands in DeathEffect, so their joints need not stay in the
// list of limbs to scatter.
void WeaponManager::SetupWeapon() {
    for (tw::Rigidbody2D* hand : {rightHand.Get(), leftHand.Get()}) {
        if (!hand || hand->transform().childCount() == 0) continue;
        tw::GameObject& held = hand->transform().GetChild(0)->gameObject();
        held.GetComponentsInChildren<tw::Joint2D>(found_, true);
        for (tw::Joint2D* joint : found_)
            std::erase(joint2ds, tw::Ref<tw::Joint2D>(joint));
        found_.clear();
    }
}

void WeaponManager::CheckFreeWeapon(bool isPlayer) {
    FreeWeaponManager* registry = FreeWeaponManager::Instance();
    if (!registry) return;
    const std::string layer = isPlayer ? "Player" : "Enemy";
    // The left hand goes first. A weapon it takes leaves the registry inside SetIsFreeWeapon,
    // before the right hand asks.
    for (bool right : {false, true}) {
        tw::Rigidbody2D* hand = (right ? rightHand : leftHand).Get();
        if (!HandIsEmpty(hand)) continue;
        if (WeaponDetail* weapon = registry->CheckClosestWeapon(hand->transform().position())) {
            weapon->SetIsFreeWeapon(false, hand, right, layer, false);
            ++pickUps;
        }
    }
}

void WeaponManager::DeathEffect() {
    // The hands are emptied first, because weapons spawned or picked up after Awake have no joints
    // in joint2ds.
    for (tw::Rigidbody2D* hand : {rightHand.Get(), leftHand.Get()}) {
        if (!hand || hand->transform().childCount() == 0) continue;
        if (auto* weapon = hand->transform().GetChild(0)->GetComponent<WeaponDetail>())
            weapon->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    }
    const int death = tw::Physics2D::NameToLayer("Death");
    for (const tw::Ref<tw::Joint2D>& ref : joint2ds) {
        tw::Joint2D* joint = ref.Get();
        // Joints collected in Awake may have been destroyed since.
        if (!joint) continue;
        // A weapon whose joint is still listed is freed as a weapon, not flung as a limb, and
        // keeps off the death layer.
        if (auto* weapon = joint->GetComponent<WeaponDetail>()) {
            weapon->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
            continue;
        }
        // A negative index means there is no such layer, and the limb then stays on its own.
        if (death >= 0) joint->gameObject().SetLayer(death);
        if (tw::Rigidbody2D* body = joint->attachedRigidbody()) {
            tw::Random& random = tw::Random::Shared();
            const tw::Vec2 dir{random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
            // Normalizing leaves only the direction random: (0.3, -0.4) becomes (0.6, -0.8) and so
            // a velocity of (6, -8), whose speed is 10.
            body->SetVelocity(dir.Normalized() * kScatterSpeed);
        }
        joint->SetEnabled(false);
    }
}
