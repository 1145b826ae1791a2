#pragma once
#include <array>

#include "engine/core/Math.h"

// The feel of a fight, tuned for Box2D's limits: at 50 steps a second no body may go faster
// than 100 units per second, and a fighter stands kHeight (2.7) units tall.
namespace CombatTuning {

// At this orthographic size a standing fighter is about a quarter of the screen's height.
inline constexpr float kCameraSize = 5.3f;

// The player's drag speed (RagdollMan.force): a screen's height in about 0.7 s.
inline constexpr float kDragSpeed = 15.f;
// Speed of the root when a hit flings a fighter (CharacterManager.collisionForce); the limbs
// hanging on the root soak up most of it, so the body flies a couple of lengths.
inline constexpr float kKnockBackSpeed = 28.f;
// How fast a flung root loses its speed.
inline constexpr float kRootDrag = 2.5f;
// Seconds of scaled time a hit keeps both fighters out of further contacts; at half speed the
// slow-motion beat lasts twice as long in real time.
inline constexpr float kCollisionTime = 1.1f;
// The struck limb's flash.
inline constexpr tw::Color kVictimColor{1.f, 0.2f, 0.22f, 1.f};
// Enemies walk a little slower than the player drags.
inline constexpr float kAgentSpeed = 7.f;
inline constexpr float kAgentRepathSeconds = 0.4f;
// An empty hand grabs a free weapon this close (the scene's FreeWeaponManager).
inline constexpr float kPickUpReach = 2.2f;
// Effects of each kind (blood, smoke, explosion, damage text) ready in the pools when a match
// starts: more than a fight shows at once, so a fight builds none of its own. Smoke is the busy
// one: it lives 3 s and rises at every hit and at every touch of an enemy on a hazard (a busy
// fight shows about 20).
inline constexpr std::array<int, 4> kEffectPoolSizes{8, 32, 4, 8};
// Limbs swing heavily and settle.
inline constexpr float kLimbAngularDrag = 2.f;
inline constexpr float kLimbDrag = 0.4f;

}  // namespace CombatTuning
