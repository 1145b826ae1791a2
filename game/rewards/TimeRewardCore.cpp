#include "game/rewards/TimeRewardCore.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/DelegateManager.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "game/data/HeroOffers.h"

namespace UI {

namespace {

int64_t WholeMinutes(tw::TimeSpan span) {
    return span.Ticks() / tw::TimeSpan::TicksPerMinute;
}

tw::DateTime DeviceNow() {
    return DeviceClockSystem::Current().Now();
}

}  // namespace

void TimeRewardCore::Initialize() {
    TimeCore<TimeRewardCore>::Initialize();
    // A missing key reads as 1, so a fresh install counts as a new player.
    if (tw::PlayerPrefs::GetInt(KeySaveTime::TIME_FIRST, 1) == 1) {
        // A new player waits one full period for the first play-time reward.
        totalPlaytime = 0;
        WriteStamp(KeySaveTime::TR_LAST_CLAIMED, DeviceNow());
        tw::PlayerPrefs::SetInt(KeySaveTime::TIME_FIRST, 0);
    }
    totalPlaytime = tw::PlayerPrefs::GetFloat(KeySaveTime::TR_TOAL_PLAYTIME, 0.f);
    // A NaN or infinite value would break the cast to whole seconds in CheckTime, and a negative
    // one would show a negative time.
    if (!std::isfinite(totalPlaytime) || totalPlaytime < 0) totalPlaytime = 0;
    if (DataGameManager* data = DataGameManager::InstanceIfExists()) {
        if (auto row = data->GetShopDataWithID(kFreeGemShopRow)) timeGetFreeGemShop = row->timer;
    }
}

void TimeRewardCore::Update() {
    if (!IsInitialized()) return;
    Tick();
    CheckTime();
    CheckFreeGemTime();
    CheckDay();
    // Comes after the checks that delete TR_LAST_CLAIMED and set DR_CLAIMED, so the notices
    // already show what changed in this update.
    CheckNotify();
    UpdateRemainingDay();
    CheckUpdateSpecialSpin();
}

void TimeRewardCore::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveTotalPlayTime();
}

void TimeRewardCore::CheckTime() {
    bool end = true;
    if (totalPlaytime <= kPlaytimeCap) {
        // Scaled: a paused match is no play time.
        totalPlaytime += tw::Time::deltaTime();
        end = false;
    }
    const int whole = static_cast<int>(totalPlaytime);
    const int minutes = whole / 60;
    DelegateManager::DlgOnUpdateTotalPlaytime(end, minutes, whole % 60);
    // Each whole minute is kept as it is reached, not only at a focus loss: a run that ends
    // without one neither loses the minutes nor brings back play time already paid for.
    if (minutes != tw::PlayerPrefs::GetInt(KeySaveTime::TR_TOTAL_MINUTES, -1)) {
        tw::PlayerPrefs::SetInt(KeySaveTime::TR_TOTAL_MINUTES, minutes);
        SaveTotalPlayTime();
    }

    if (!Countdown(KeySaveTime::TR_LAST_CLAIMED, NextTimeClaim.Span(),
                   [](bool e, int hh, int mm, int ss) {
                       DelegateManager::DlgOnUpdateRemainingTime(e, hh, mm, ss);
                   }))
        DelegateManager::DlgOnUpdateRemainingTime(true, 0, 0, 0);
}

void TimeRewardCore::CheckFreeGemTime() {
    auto raise = [](bool e, int hh, int mm, int ss) {
        DelegateManager::OnUpdateFreeGemShopCallback.Invoke(e, hh, mm, ss);
    };
    if (!Countdown(KeySaveTime::SHOP_GEMFREE, tw::TimeSpan(0, timeGetFreeGemShop, 0), raise))
        raise(true, 0, 0, 0);
}

void TimeRewardCore::CheckDay() {
    // Calendar days of the device's zone, compared as instants so that a 23 or 25 hour day
    // still turns over at its own midnight.
    if (std::optional<tw::DateTime> last = ReadStamp(KeySaveTime::DR_LAST_DAY)) {
        const tw::DeviceClock& clock = DeviceClockSystem::Current();
        const tw::DateTime dayStart = clock.NextMidnight(last->AddDays(-1));
        if (now < clock.NextMidnight(*last)) {
            // The same day; or a clock set back before it, which opens nothing until it has
            // passed that day again (so turning the clock back never buys a second claim).
            if (now < dayStart && warned_.insert("clock back").second)
                tw::Log::Warning(
                    "Reward clock: the device clock is before the last daily "
                    "reward's day; the next one waits until that day has passed");
            return;
        }
        warned_.erase("clock back");
    }
    const int day = tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 1);
    tw::PlayerPrefs::SetInt(KeySaveTime::DR_CLAIMED, day);
    tw::PlayerPrefs::SetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, day);
    WriteStamp(KeySaveTime::DR_LAST_DAY, now);
}

void TimeRewardCore::CheckNotify() {
    const DataGameManager* data = DataGameManager::InstanceIfExists();
    // The hero badges light only for what a tap can do now: an upgrade the gold or the videos
    // pay, a hero the level and the purse allow.
    DelegateManager::OnNotifyUpgradeCallback.Invoke(
        data && HeroOffers::CurrentHeroUpgradeReady(data->UserData()));
    DelegateManager::OnNotifyDailyRewardCallback.Invoke(DailyRewardReady());
    DelegateManager::OnNotifyTimeRewardCallback.Invoke(
        !ReadStamp(KeySaveTime::TR_LAST_CLAIMED).has_value());
    DelegateManager::OnNotifyChangeHeroCallback.Invoke(
        data && HeroOffers::AnyHeroReady(data->UserData(), data->Tables()));
}

void TimeRewardCore::UpdateRemainingDay() {
    DelegateManager::OnUpdateRemainingDayCallback.Invoke(
        DeviceClockSystem::Current().NextMidnight(now) - now);
}

void TimeRewardCore::CheckUpdateSpecialSpin() {
    const bool running =
        Countdown(KeySaveTime::SPECIAL_SPIN, TimeToResetSpecialSpin.Span(),
                  [](bool e, int hh, int mm, int ss) {
                      DelegateManager::OnUpdateSpecialSpinTimeCallback.Invoke(e, hh, mm, ss);
                  });
    // The countdown has just run out: Countdown deleted the key.
    if (running && !ReadStamp(KeySaveTime::SPECIAL_SPIN)) ResetSpin();
}

template <class Raise>
bool TimeRewardCore::Countdown(std::string_view key, tw::TimeSpan period, Raise raise) {
    std::optional<tw::DateTime> start = ReadStamp(key);
    if (!start) return false;
    const tw::TimeSpan elapsed = now - *start;
    const tw::TimeSpan remaining = period - elapsed;
    // Whole hours: a wait longer than a day (the clock set back) shows all of it.
    raise(false, static_cast<int>(remaining.Ticks() / tw::TimeSpan::TicksPerHour),
          remaining.Minutes(), remaining.Seconds());
    if (WholeMinutes(period) <= WholeMinutes(elapsed)) tw::PlayerPrefs::DeleteKey(key);
    return true;
}

void TimeRewardCore::CheckTimeToClaimTimeReward() {
    if (ReadStamp(KeySaveTime::TR_LAST_CLAIMED)) return;
    // The play time paid for is gone from the store in the claim's own commit.
    totalPlaytime = 0;
    SaveTotalPlayTime();
    tw::PlayerPrefs::SetInt(KeySaveTime::TR_TOTAL_MINUTES, 0);
    WriteStamp(KeySaveTime::TR_LAST_CLAIMED, DeviceNow());
}

bool TimeRewardCore::TimeRewardReady() {
    return tw::PlayerPrefs::GetString(KeySaveTime::TR_LAST_CLAIMED).empty() ||
           !tw::DateTime::Parse(tw::PlayerPrefs::GetString(KeySaveTime::TR_LAST_CLAIMED));
}

void TimeRewardCore::SetDailyReward() {
    const int day = tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 1);
    tw::PlayerPrefs::SetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, day < 7 ? day + 1 : 1);
}

void TimeRewardCore::CheckTimeToClaimFreeGemShop() {
    if (!ReadStamp(KeySaveTime::SHOP_GEMFREE)) WriteStamp(KeySaveTime::SHOP_GEMFREE, DeviceNow());
}

void TimeRewardCore::CheckTimeToResetSpin() {
    // Later spins of the cycle find the key set, so they do not push the reset back.
    if (!ReadStamp(KeySaveTime::SPECIAL_SPIN)) WriteStamp(KeySaveTime::SPECIAL_SPIN, DeviceNow());
}

void TimeRewardCore::ResetSpin() {
    // Key and record are cleared before the event, so listeners that read them see the new cycle.
    tw::PlayerPrefs::DeleteKey(KeySaveTime::SPECIAL_SPIN);
    if (DataGameManager* data = DataGameManager::InstanceIfExists()) data->ResetSpecialSpin();
    DelegateManager::OnUpdateSpecialSpinTimeCallback.Invoke(true, 0, 0, 0);
}

void TimeRewardCore::SaveTotalPlayTime() {
    tw::PlayerPrefs::SetFloat(KeySaveTime::TR_TOAL_PLAYTIME, totalPlaytime);
}

bool TimeRewardCore::DailyRewardReady() {
    return tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0) ==
           tw::PlayerPrefs::GetInt(KeySaveTime::DR_CLAIMED, 0);
}

std::optional<tw::DateTime> TimeRewardCore::ReadStamp(std::string_view key) {
    tw::PlayerPrefs::GetStringInto(key, stampText_);
    const std::string& text = stampText_;
    if (text.empty()) return std::nullopt;
    if (std::optional<tw::DateTime> t = tw::DateTime::Parse(text)) return t;
    if (warned_.insert(std::string(key)).second)
        tw::Log::Warning("Reward clock: unreadable time under " + std::string(key) + " (\"" + text +
                         "\"), treated as not set");
    return std::nullopt;
}

void TimeRewardCore::WriteStamp(std::string_view key, const tw::DateTime& t) {
    tw::PlayerPrefs::SetString(key, t.Format());
    // A fresh value lets the key be warned about again if it later becomes unreadable.
    if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
}

}  // namespace UI
