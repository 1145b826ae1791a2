#pragma once

// Registers every template a match builds from: the heroes' and enemies' fighters, the weapons
// and the hit effects. Safe to call more than once.
void RegisterCombatTemplates();
