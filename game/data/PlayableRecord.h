#pragma once

class DataGameManager;

// A saved record can name a hero the game has no art for, a hero the player does not own, or a
// level outside the enemy tables (an old build, a damaged file, a hand edit). Each is brought to
// something playable with a warning in the log: the first owned hero that has art, and the
// nearest level that has enemies. Returns true when something was changed.
bool MakeRecordPlayable(DataGameManager& data);

// The record made playable and its level's enemies as the line-up of the next match.
void PrepareMatchLineUp(DataGameManager& data);
