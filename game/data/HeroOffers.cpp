/*
 * Decides from the player's purse, level and owned heroes whether an upgrade or a purchase would
 * go through now. AnyHeroReady applies the two single-hero tests to the owned heroes and the shop
 * rows; nothing here changes the record.
 */
#include "game/data/HeroOffers.h"

#include <algorithm>

#include "game/data/BalanceTables.h"
#include "game/data/UserDataSave.h"

namespace HeroOffers {

int UpgradeGold(int level) {
    // Level 4 reads index 3 and costs 7000; level 5 has no entry and gives 0.
    if (level < 1 || level > static_cast<int>(kUpgradeGold.size())) return 0;
    return kUpgradeGold[static_cast<size_t>(level - 1)];
}

bool CanUpgradeNow(const UserDataSave& user, const HeroesDataSave& hero) {
    const int price = UpgradeGold(hero.level);
    // Must come before the gold test: at the top level any purse of 0 or more would cover a price
    // of 0.
    if (price == 0) return false;
    return user.Gold >= price || user.Video >= kUpgradeVideos;
}

bool CanBuyNow(const UserDataSave& user, const HeroShopDataSave& row) {
    if (user.CheckHeroUnlocked(row.id) || user.Level < row.level_unlock) return false;
    // The first kind above zero is the price, as the hero screen sells it.
    if (row.buy_gold > 0) return user.Gold >= row.buy_gold;
    // Reached only without a gold price, so a row with both gold and gems is never offered for
    // gems.
    if (row.buy_gem > 0) return user.Gem >= row.buy_gem;
    if (row.buy_video > 0) return user.Video >= row.buy_video;
    return false;
}

bool CurrentHeroUpgradeReady(const UserDataSave& user) {
    const HeroesDataSave* hero = user.GetCurrentHeroInfo();
    return hero && CanUpgradeNow(user, *hero);
}

bool AnyHeroReady(const UserDataSave& user, const BalanceTables& tables) {
    const bool upgrade =
        std::any_of(user.UnlockedHeroes.begin(), user.UnlockedHeroes.end(),
                    [&](const HeroesDataSave& h) { return CanUpgradeNow(user, h); });
    return upgrade || std::any_of(tables.heroShopDatas.begin(), tables.heroShopDatas.end(),
                                  [&](const HeroShopDataSave& r) { return CanBuyNow(user, r); });
}

}  // namespace HeroOffers
