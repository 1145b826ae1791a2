#pragma once
#include "game/combat/WeaponManager.h"

// An enemy's weapon holder: the weapon of the level's enemy row being fought.
class WeaponEnemy : public WeaponManager {
public:
    void SetupWeapon() override;
    int StartingWeaponId() const override { return GetWeaponID(); }
    void SpawnWeaponRightHand(const tw::Template& weaponTemplate);
    void SpawnWeaponLeftHand(const tw::Template& weaponTemplate);
    // -1 when the level has no row to take it from.
    int GetWeaponID() const;

protected:
    const char* HeldLayer() const override { return "Enemy"; }
};
