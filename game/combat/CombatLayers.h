#pragma once
#include <string_view>

// The physics layers of a match and which of them touch. Same-side limbs overlap at the joints,
// so a side never collides with itself; weapons lying free and the limbs of a knocked-out
// fighter only rest on the arena (walls, floor, obstacles) and never touch a fighter.
namespace CombatLayers {

inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kFreeWeapon = 10;
inline constexpr int kDeath = 11;
inline constexpr int kWall = 12;
inline constexpr int kObstacle = 13;

inline constexpr std::string_view kPlayerName = "Player";
inline constexpr std::string_view kEnemyName = "Enemy";
inline constexpr std::string_view kFreeWeaponName = "FreeWeapon";
inline constexpr std::string_view kDeathName = "Death";
inline constexpr std::string_view kWallName = "Wall";
inline constexpr std::string_view kObstacleName = "Obstacle";

// Names the layers and sets the collision matrix of the running engine.
void Define();

}  // namespace CombatLayers
