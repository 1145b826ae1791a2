#pragma once
#include "game/data/ShopDataSave.h"

// The shop's booster offers, bought for gems or given for a watched video: one way for the shop
// screen and the pause popup alike.
namespace BoosterPurchase {

// The first booster kind (1 to 3) a shop row gives, with its amount; kind 0 when it gives none.
struct Gift {
    int kind = 0;
    int amount = 0;
};
Gift Of(const ShopDataSave& row);

// Buys shop row `id` for its gems: checked against the committed gems (a second tap before the
// count ends finds them spent), the boosters saved in the same commit as the price, the
// analytics after it. False when the row is unknown or the gems do not reach.
bool BuyForGems(int id);

// Gives the row's boosters for a watched video, saved and logged. False when it gives none.
bool GrantForVideo(const ShopDataSave& row);

}  // namespace BoosterPurchase
