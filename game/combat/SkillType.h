#pragma once

// The match skills the HUD's buttons ask for. The first three are fed by the booster of the
// same index in the player's record; Shield has no booster and does nothing.
enum class SkillType { HealthUp = 0, PowerUp = 1, GetWeapon = 2, Shield = 3 };
