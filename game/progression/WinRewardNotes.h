#pragma once
#include <string>

#include "engine/core/Object.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

// What the end-of-match popup says about a win's pay, drawn beside its own parts: the lucky
// wheel's prize, announced where its SPIN button was and kept as a line on the special wheel's
// panel, and the doubled amounts beside each payout line once the doubling video was watched
// (the lines themselves keep the amounts of the first payout).
namespace WinRewardNotes {

// The prize line: "+200 gold, +20 EXP".
std::string PrizeText(int gold, int exp);
// Pops the lucky prize in on `luckyPanel` and leaves its line on `specialPanel`.
void AnnounceLuckyPrize(tw::GameObject* luckyPanel, tw::GameObject* specialPanel, int gold,
                        int exp);
// "x2 = +800" beside the payout line `line` (in its row), for the doubled `amount`.
void ShowDoubled(const tw::Ref<tw::Text>& line, int amount);

}  // namespace WinRewardNotes
