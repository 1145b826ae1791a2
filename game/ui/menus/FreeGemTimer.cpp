/*
 * Runs the free gift's waiting time from a timestamp in the player preferences. Claiming stores
 * the current time; Update subtracts it from the shop row's period, reports the remainder through
 * the delegate and deletes the key when the period has passed.
 */
#include "game/ui/menus/FreeGemTimer.h"

#include <optional>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "game/core/DelegateManager.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

void FreeGemTimer::CheckTimeToClaimFreeGemShop() {
    if (!tw::PlayerPrefs::GetString(SHOP_GEMFREE).empty()) return;
    tw::PlayerPrefs::SetString(SHOP_GEMFREE, DeviceClockSystem::Current().Now().Format());
}

void FreeGemTimer::Update() {
    const std::string stored = tw::PlayerPrefs::GetString(SHOP_GEMFREE);
    const std::optional<tw::DateTime> taken = tw::DateTime::Parse(stored);
    // A missing or unreadable timestamp both count as ready.
    if (!taken) {
        DelegateManager::OnUpdateFreeGemShopCallback.Invoke(true, 0, 0, 0);
        return;
    }
    const std::optional<ShopDataSave> row =
        DataGameManager::Instance().GetShopDataWithID(ShopScreen::kFreeGemId);
    const tw::TimeSpan period = tw::TimeSpan::FromMinutes(row ? row->timer : kDefaultMinutes);
    // The difference is taken in UTC ticks, so a change of time zone does not shift the wait.
    const tw::TimeSpan elapsed =
        tw::TimeSpan::FromTicks(DeviceClockSystem::Current().Now().UtcTicks() - taken->UtcTicks());
    const tw::TimeSpan left = period - elapsed;
    DelegateManager::OnUpdateFreeGemShopCallback.Invoke(false, static_cast<int>(left.TotalHours()),
                                                        left.Minutes(), left.Seconds());
    // Compared in whole minutes: with a period of 20, an elapsed 19:59 truncates to 19 and the key
    // stays, while 20:00 deletes it. The ready callback follows on the next Update, when the key
    // is found empty.
    if (static_cast<int>(period.TotalMinutes()) <= static_cast<int>(elapsed.TotalMinutes()))
        tw::PlayerPrefs::DeleteKey(SHOP_GEMFREE);
}

}  // namespace UI
