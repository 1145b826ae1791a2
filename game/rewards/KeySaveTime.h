#pragma once
#include <string_view>

namespace UI {

// The store keys of the reward timers. Timestamps are kept as round-trip local date-time text.
namespace KeySaveTime {
// Start of the running play-time period; absent or empty: the play-time reward is ready.
inline constexpr std::string_view TR_LAST_CLAIMED = "TR_LAST_CLAIMED";
// Play time in seconds (float), written when the app loses focus.
inline constexpr std::string_view TR_TOAL_PLAYTIME = "TR_TOAL_PLAYTIME";
// Whole minutes of play time, written every frame; the play-time reward is paid from it.
inline constexpr std::string_view TR_TOTAL_MINUTES = "TR_TOTAL_MINUTES";
// 1 (or absent) until the first start has been handled.
inline constexpr std::string_view TIME_FIRST = "TIME_FIRST_1231";
// The daily reward day opened by the current calendar day (1..7).
inline constexpr std::string_view DR_CLAIMED = "DR_CLAIMED";
// A moment of the day on which the daily reward last rolled over.
inline constexpr std::string_view DR_LAST_DAY = "DR_LAST_DAY";
// The day whose reward is claimed next (1..7).
inline constexpr std::string_view DR_CURRENT_DAILYREWARD = "DR_CURRENT_DAILY_REWARD";
// When the shop's free gem was last taken; absent or empty: ready.
inline constexpr std::string_view SHOP_GEMFREE = "Shop_gem_Free";
// First spin of the special wheel's cycle; absent or empty: no reset countdown.
inline constexpr std::string_view SPECIAL_SPIN = "special_spin_x123@##";
}  // namespace KeySaveTime

}  // namespace UI
