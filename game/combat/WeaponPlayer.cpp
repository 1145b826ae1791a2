/*
 * Finds the weapon id of the current hero, or of the try-out hero in a try-out, and leaves
 * spawning and joint pruning to the base class.
 */
#include "game/combat/WeaponPlayer.h"

#include "game/data/DataGameManager.h"

void WeaponPlayer::SetupWeapon() {
    DataGameManager& data = DataGameManager::Instance();
    const int heroId =
        data.RuntimeData().IsTryGame ? data.RuntimeData().tryHeroID : data.UserData().CurrentHeroID;
    const auto hero = data.GetHeroShopDataWithID(heroId);
    // A hero without a row gives -1, which GiveWeapon ignores.
    GiveWeapon(hero ? hero->id_weapon : -1);
    WeaponManager::SetupWeapon();
}

void WeaponPlayer::SpawnWeaponRightHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, true);
}

void WeaponPlayer::SpawnWeaponLeftHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, false);
}
