#pragma once

// Drawing order of fighters: the player over the enemies. Inside a fighter the hero's feet ring
// and band, then the ink outline of the whole figure, then the fills: the far limbs, torso,
// head and face, then the near limbs; a held weapon sits just above its hand.
namespace FighterSorting {

inline constexpr int kEnemyLayer = 1;
inline constexpr int kPlayerLayer = 2;

inline constexpr int kFeetMark = -8;
inline constexpr int kHalo = -6;
inline constexpr int kOutline = -4;
inline constexpr int kFarLimb = 0;
inline constexpr int kBody = 3;
inline constexpr int kHead = 4;
inline constexpr int kFace = 5;
inline constexpr int kNearLimb = 6;

}  // namespace FighterSorting
