/*
 * Picks the weapon id from the level's enemy rows and hands it to the base class, which spawns the
 * weapon into empty hands and then prunes held weapons' joints from joint2ds.
 */
#include "game/combat/WeaponEnemy.h"

#include "game/combat/GameplayManager.h"
#include "game/data/DataGameManager.h"

void WeaponEnemy::SetupWeapon() {
    GiveWeapon(GetWeaponID());
    WeaponManager::SetupWeapon();
}

int WeaponEnemy::GetWeaponID() const {
    const RuntimeDataGame& run = DataGameManager::Instance().RuntimeData();
    const auto& rows = run.runtimeEnemysLevel;
    if (rows.empty()) return -1;
    // A try-out fights the level's last row.
    size_t row = rows.size() - 1;
    if (!run.IsTryGame) {
        const GameplayManager* match = GameplayManager::Instance();
        // Without a match the first row counts. An index outside the rows ends in -1, which
        // GiveWeapon ignores.
        const int index = match ? match->GetCurrentEnemyIndex() : 0;
        if (index < 0 || index >= static_cast<int>(rows.size())) return -1;
        row = static_cast<size_t>(index);
    }
    return rows[row].id_weapon;
}

void WeaponEnemy::SpawnWeaponRightHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, true);
}

void WeaponEnemy::SpawnWeaponLeftHand(const tw::Template& weaponTemplate) {
    SpawnWeapon(weaponTemplate, false);
}
