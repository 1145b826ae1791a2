/*
 * Keeps the list of weapons free to be picked up and finds the one nearest to a hand within reach.
 */
#include "game/combat/FreeWeaponManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/combat/WeaponDetail.h"

void FreeWeaponManager::Awake() {
    // The latest object to wake becomes the shared instance.
    instance_ = tw::Ref<FreeWeaponManager>(this);
    // The weapons a match's knock-outs drop join the list and this object at once.
    freeWeapons.reserve(kWeaponRoom);
    gameObject().ReserveChildren(kWeaponRoom);
}

void FreeWeaponManager::AddToFreeWeaponList(WeaponDetail& weapon) {
    // A weapon already listed is not added twice.
    tw::Ref<WeaponDetail> ref(weapon);
    if (std::find(freeWeapons.begin(), freeWeapons.end(), ref) == freeWeapons.end())
        freeWeapons.push_back(ref);
}

void FreeWeaponManager::RemoveFromFreeWeaponList(WeaponDetail& weapon) {
    // Does nothing if the weapon is not listed.
    std::erase(freeWeapons, tw::Ref<WeaponDetail>(weapon));
}

WeaponDetail* FreeWeaponManager::CheckClosestWeapon(tw::Vec2 handPos) {
    WeaponDetail* closest = nullptr;
    // Distances are compared squared, which saves the square roots.
    float best = distanceToGetWeapon * distanceToGetWeapon;
    for (const tw::Ref<WeaponDetail>& ref : freeWeapons) {
        WeaponDetail* weapon = ref.Get();
        // A reference may have lost its weapon; such entries are skipped, not removed.
        if (!weapon) continue;
        const tw::Vec2 d = weapon->transform().position() - handPos;
        const float distance = d.x * d.x + d.y * d.y;
        // The first match may lie exactly at the limit; later ones must be strictly nearer, so a
        // tie keeps the earlier weapon.
        if (distance <= best && (!closest || distance < best)) {
            closest = weapon;
            best = distance;
        }
    }
    return closest;
}
