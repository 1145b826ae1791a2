#pragma once

// Drawing order of fighters: the player over the enemies, and inside a fighter the far limbs,
// then hip, torso and head, then the near limbs; a held weapon sits just above its hand.
namespace FighterSorting {

inline constexpr int kEnemyLayer = 1;
inline constexpr int kPlayerLayer = 2;

inline constexpr int kFarLimb = 0;
inline constexpr int kHip = 2;
inline constexpr int kBody = 3;
inline constexpr int kHead = 4;
inline constexpr int kNearLimb = 6;

}  // namespace FighterSorting
