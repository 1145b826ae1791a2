#pragma once
#include "engine/core/Component.h"

namespace UI {

// The free gem gift's cool-down as the shop sees it, from the gift's timestamp under
// "Shop_gem_Free" (empty: ready) and the `timer` minutes of its shop row: every frame it raises
// OnUpdateFreeGemShopCallback with the time left, and clears the timestamp once the wait is over.
// It sits on the shop and stands in for the play-time clock, which keeps this timer for the whole
// run.
class FreeGemTimer : public tw::Behaviour {
public:
    static constexpr const char* SHOP_GEMFREE = "Shop_gem_Free";
    static constexpr int kDefaultMinutes = 20;

    void Update() override;
    // Starts the cool-down now, unless one is running.
    static void CheckTimeToClaimFreeGemShop();
};

}  // namespace UI
