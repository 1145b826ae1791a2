#pragma once
#include <string_view>

class EffectManager;

// The hit effects of a match: a spray of blood, a puff of smoke with sparks, an explosion and
// the floating damage text. Each template carries an EffectObject, so it goes back to its pool.
namespace EffectTemplates {

inline constexpr std::string_view kBloodEffectPath = "Prefabs/Effects/bloodEffect";
inline constexpr std::string_view kSmokeEffectPath = "Prefabs/Effects/smokeEffect";
inline constexpr std::string_view kExplosionEffectPath = "Prefabs/Effects/explosionEffect";
inline constexpr std::string_view kDamageTextPath = "Prefabs/Effects/damageText";

// Drawn over the fighters.
inline constexpr int kSortingLayer = 5;

void Register();
// Points the manager's settings at these templates.
void Configure(EffectManager& manager);

}  // namespace EffectTemplates
