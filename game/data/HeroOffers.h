#pragma once
#include <array>

#include "game/data/HeroShopDataSave.h"
#include "game/data/HeroesDataSave.h"

struct BalanceTables;
struct UserDataSave;

// What the player can do with a hero right now: the badges light only for these, so a red dot
// always means a tap that works (an upgrade the gold or the watched videos pay, a hero the level
// and the purse allow), and it goes as soon as that stops being true.
namespace HeroOffers {

// Gold price of the next level, by the hero's current level - 1 (level 5 is the top).
inline constexpr std::array<int, 4> kUpgradeGold{1000, 3000, 5000, 7000};
// Watched videos that pay an upgrade instead of gold.
inline constexpr int kUpgradeVideos = 5;

// The gold the next level of a hero at `level` costs; 0 at the top (or below level 1).
int UpgradeGold(int level);
// The owned hero can go up a level now, for gold or for videos.
bool CanUpgradeNow(const UserDataSave& user, const HeroesDataSave& hero);
// The hero of `row` is not owned and its first price kind (gold, gems, videos) is paid by what
// the player holds, at a level that allows it.
bool CanBuyNow(const UserDataSave& user, const HeroShopDataSave& row);
// The current hero can go up a level now.
bool CurrentHeroUpgradeReady(const UserDataSave& user);
// Some owned hero can go up a level, or some hero can be bought, now.
bool AnyHeroReady(const UserDataSave& user, const BalanceTables& tables);

}  // namespace HeroOffers
