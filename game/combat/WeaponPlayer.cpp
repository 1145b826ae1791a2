/*
 * Chooses the player's starting weapon from the hero in play and leaves the spawning to
 * WeaponManager.
 */
#include "game/combat/WeaponPlayer.h"

#include "game/data/DataGameManager.h"

void WeaponPlayer::SetupWeapon() {
    GiveWeapon(StartingWeaponId());
    // Runs second, so that it finds the weapon just given.
    WeaponManager::SetupWeapon();
}

int WeaponPlayer::StartingWeaponId() const {
    DataGameManager& data = DataGameManager::Instance();
    // During a try-out the tried hero replaces the chosen one.
    const int heroId =
        data.RuntimeData().IsTryGame ? data.RuntimeData().tryHeroID : data.UserData().CurrentHeroID;
    const auto hero = data.GetHeroShopDataWithID(heroId);
    return hero ? hero->id_weapon : -1;
}

void WeaponPlayer::SpawnWeaponRightHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, true);
}

void WeaponPlayer::SpawnWeaponLeftHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, false);
}
