/*
 * Passes registration on to the fighter, weapon and effect templates, in that order.
 */
#include "game/combat/CombatTemplates.h"

#include "game/combat/EffectTemplates.h"
#include "game/combat/FighterTemplates.h"
#include "game/combat/WeaponTemplates.h"

void RegisterCombatTemplates() {
    FighterTemplates::Register();
    WeaponTemplates::Register();
    EffectTemplates::Register();
}
