/*
 * Turns a shop row into boosters in the player's save, against gems or a watched video. Both ways
 * read the gift with Of, add it to the saved boosters inside the wallet's Commit, and then show
 * the toast and log. A purchase the wallet refuses returns before either.
 */
#include "game/ui/menus/BoosterPurchase.h"

#include <optional>
#include <string>

#include "game/data/DataGameManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/Toast.h"

namespace BoosterPurchase {
namespace {

void AddBoosters(DataGameManager& data, Gift gift) {
    // Kinds count from 1 and the array from 0, so kind 2 adds to Boosters[1]. Kind 0 would wrap
    // round to a huge index, so both callers rule it out first.
    data.UserData().Boosters[static_cast<size_t>(gift.kind - 1)] += gift.amount;
}

void SayGot(Gift gift) {
    UI::Toast::Gains gains;
    gains.boosters[static_cast<size_t>(gift.kind - 1)] = gift.amount;
    UI::Toast::Show(UI::Toast::Describe(gains));
}

}  // namespace

Gift Of(const ShopDataSave& row) {
    // The first column that is not zero wins: a row with booster2 = 3 and booster3 = 5 gives {2,
    // 3}.
    if (row.booster1 != 0) return {1, row.booster1};
    if (row.booster2 != 0) return {2, row.booster2};
    if (row.booster3 != 0) return {3, row.booster3};
    return {};
}

bool BuyForGems(int id) {
    DataGameManager& data = DataGameManager::Instance();
    const std::optional<ShopDataSave> row = data.GetShopDataWithID(id);
    if (!row) return false;
    const Gift gift = Of(*row);
    const bool paid = data.wallet().Commit({.gem = -row->price_gem, .apply = [&data, gift] {
                                                if (gift.kind != 0) AddBoosters(data, gift);
                                            }});
    if (!paid) return false;
    if (gift.kind != 0) SayGot(gift);
    if (gift.kind != 0)
        LogBehaviour("event_booster_collect", "in_booster_" + std::to_string(gift.kind),
                     gift.amount);
    LogBehaviour("event_gold_gem", "gem_out_booster", row->price_gem);
    return true;
}

bool GrantForVideo(const ShopDataSave& row) {
    const Gift gift = Of(row);
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (gift.kind == 0 || !data) return false;
    data->wallet().Commit({.counted = false, .apply = [data, gift] { AddBoosters(*data, gift); }});
    SayGot(gift);
    LogBehaviour("event_booster_collect", "in_booster_" + std::to_string(gift.kind), gift.amount);
    LogBehaviour("event_open_ads", "get_booster_" + std::to_string(gift.kind), 1);
    return true;
}

}  // namespace BoosterPurchase
