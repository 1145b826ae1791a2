#pragma once
#include <array>
#include <functional>
#include <optional>

#include "game/data/HeroOffers.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/UserDataSave.h"
#include "game/ui/menus/MissingGoldPopup.h"

// A hero's next level, bought from the main menu or the hero screen: for gold, the price and the
// level in one commit of the ledger; with the gold short, the missing-gold popup offers to cover
// the rest with gems and answers the screen, which then raises the level.
namespace HeroUpgrade {

// The gold each step costs, from level 1 to 2 first; a hero at the top level has no step left.
inline constexpr std::array<int, UserDataSave::kMaxHeroLevel - 1> kGoldPrices =
    HeroOffers::kUpgradeGold;

// Levels run from 1 to UserDataSave::kMaxHeroLevel; only a hero below the top goes up.
constexpr bool CanRaise(int level) {
    return level >= 1 && level < UserDataSave::kMaxHeroLevel;
}
// The gold that raises a hero at `level` one level; none when it cannot go up.
std::optional<int> GoldPrice(int level);

// One level up, with the attack and health of the new level's row; the record is saved and the
// player told.
void Raise(HeroesDataSave& hero);

// Buys the next level of the owned hero `heroId` for gold. When the gold is there, the level is
// raised in the commit that takes it and `raised` runs inside it (the screen's effect and
// refresh); returns true. When it is short, opens the missing-gold popup with `answer` as its
// callback and returns false; nothing at all when the hero cannot go up.
bool BuyWithGold(int heroId, const std::function<void()>& raised,
                 UI::MissingGoldPopup::DelegateCallbackFuntion answer);

// The missing-gold popup's answer: when it covered the price (it has taken the gold and the
// gems), raises the hero `heroId` one level and returns true.
bool RaiseAfterCovered(bool covered, int heroId);

}  // namespace HeroUpgrade
