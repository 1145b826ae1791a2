#pragma once
#include <string>

namespace tw {
class GameObject;
}  // namespace tw

// The plain line the loss layout says about the game level: where the loss has put the player
// ("Level dropped to 6"), or that the level was kept (a crown level, level 1, a level without
// enemies). Drawn on the row of the keep-level offer, so the step back is said, not only shown.
namespace LossLevelLine {

// `lost` the level of the lost match, `now` the level after the loss, `crown` whether it was a
// crown level.
std::string Text(int lost, int now, bool crown);
// Shows that line on `loseLayout` (made there the first time).
void Show(tw::GameObject* loseLayout, int lost, int now, bool crown);

}  // namespace LossLevelLine
