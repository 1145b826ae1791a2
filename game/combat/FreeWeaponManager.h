#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class WeaponDetail;

// The match's registry of weapons lying free in the arena, in the order they were freed, and
// the pick-up reach of an empty hand. Free weapons are parented under its object.
class FreeWeaponManager : public tw::Behaviour {
public:
    // The registry of the current match, or none.
    static FreeWeaponManager* Instance() { return instance_.Get(); }

    // --- settings ---
    float distanceToGetWeapon = 5;

    std::vector<tw::Ref<WeaponDetail>> freeWeapons;
    // Free weapons a match has room for from its start.
    static constexpr size_t kWeaponRoom = 32;

    void Awake() override;

    void AddToFreeWeaponList(WeaponDetail& weapon);
    void RemoveFromFreeWeaponList(WeaponDetail& weapon);
    // The free weapon nearest to `handPos` within reach (the earlier one on a tie), usable or
    // not; none when nothing is in reach.
    WeaponDetail* CheckClosestWeapon(tw::Vec2 handPos);

private:
    static inline tw::Ref<FreeWeaponManager> instance_;
};
