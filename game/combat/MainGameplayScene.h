#pragma once
#include "engine/core/Math.h"

namespace tw {
class Scene;
}  // namespace tw
class GameplayManager;

// The arena of "MainGameplay": walls round a 60 x 32 box, the fighters' spawn points (the
// corners and edges, so some are always out of the player's view), the weapon spawn points, the
// grid graph the enemies walk, the camera, the obstacle groups of levels 0-14, 15-29 and 30, and
// the match's components (controller, steering hub, obstacles, effects, free weapons). The
// HUD and the UI roots are added by the scene's registration.
namespace MainGameplayScene {

// Inner edges of the walls.
inline constexpr tw::Rect kArena{-30, -16, 60, 32};
// Thick enough to fill what the HUD covers beyond the seen area when the camera stands at a wall.
inline constexpr float kWallThickness = 8;
// Template path of the free weapon's spawn effect.
inline constexpr const char* kWeaponSpawnEffectPath = "Prefabs/Effects/WeaponSpawn";

// Returns the match controller it made.
GameplayManager& Build(tw::Scene& scene);

}  // namespace MainGameplayScene
