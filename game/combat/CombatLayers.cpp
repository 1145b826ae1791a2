/*
 * Names the six match layers and switches off collisions for the pairs that must pass through each
 * other; pairs not listed are left alone. ChangeLayerMask finds layers by name, so Define has to
 * run before fighters awake.
 */
#include "game/combat/CombatLayers.h"

#include <string>

#include "engine/physics/Physics2D.h"

namespace CombatLayers {

void Define() {
    using tw::Physics2D::IgnoreLayerCollision;
    tw::Physics2D::SetLayerName(kPlayer, std::string(kPlayerName));
    tw::Physics2D::SetLayerName(kEnemy, std::string(kEnemyName));
    tw::Physics2D::SetLayerName(kFreeWeapon, std::string(kFreeWeaponName));
    tw::Physics2D::SetLayerName(kDeath, std::string(kDeathName));
    tw::Physics2D::SetLayerName(kWall, std::string(kWallName));
    tw::Physics2D::SetLayerName(kObstacle, std::string(kObstacleName));
    IgnoreLayerCollision(kPlayer, kPlayer);
    IgnoreLayerCollision(kEnemy, kEnemy);
    // FreeWeapon against Death comes up from both sides; setting it twice changes nothing.
    for (int loose : {kFreeWeapon, kDeath}) {
        IgnoreLayerCollision(loose, kPlayer);
        IgnoreLayerCollision(loose, kEnemy);
        IgnoreLayerCollision(loose, kFreeWeapon);
        IgnoreLayerCollision(loose, kDeath);
    }
}

}  // namespace CombatLayers
