#pragma once

// Whether a level's enemies come one at a time or two at once.
enum class EnemyTurnType { OnePerTurn = 0, TwoPerTurn = 1 };
