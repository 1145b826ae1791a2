#pragma once
#include "game/combat/WeaponManager.h"

// The player's weapon holder: the hero's weapon from the hero table.
class WeaponPlayer : public WeaponManager {
public:
    void SetupWeapon() override;
    int StartingWeaponId() const override;
    void SpawnWeaponRightHand(const tw::Template& weaponTemplate);
    void SpawnWeaponLeftHand(const tw::Template& weaponTemplate);

protected:
    const char* HeldLayer() const override { return "Player"; }
};
