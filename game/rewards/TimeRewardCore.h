#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"
#include "game/core/TimeCore.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeInfo.h"

namespace UI {

// Keeps every reward timer of the game: play time and the play-time reward, the shop's free gem,
// the daily reward's day rollover, the notification badges, the time to local midnight and the
// special wheel's reset. Lives for the whole run from the start-up scene; every frame it raises
// the timer and badge events of DelegateManager, and keeps its state under the KeySaveTime keys.
//
// Countdowns are measured on the running clock, which the device clock resets when the app comes
// back, so a clock moved on while away shortens them. A timestamp that does not read back is
// treated as not set (the thing is ready) and is written anew by the next claim.
class TimeRewardCore : public TimeCore<TimeRewardCore> {
public:
    // Play time stops counting once it passes this (24 h).
    static constexpr float kPlaytimeCap = 86400.f;
    // Free-gem wait until the shop table gives its own (row 9's timer).
    static constexpr int kDefaultFreeGemMinutes = 20;
    static constexpr int kFreeGemShopRow = 9;

    // --- settings ---
    TimeInfo NextTimeClaim;
    TimeInfo TimeToResetSpecialSpin;

    float totalPlaytime = 0;
    int timeGetFreeGemShop = kDefaultFreeGemMinutes;

    void Start() override { Initialize(); }
    void Initialize() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // --- the per-frame steps, in frame order ---
    void CheckTime();
    void CheckFreeGemTime();
    void CheckDay();
    void CheckNotify();
    void UpdateRemainingDay();
    void CheckUpdateSpecialSpin();

    // --- called when something is claimed or started ---
    // A new play-time period starts, when none runs.
    void CheckTimeToClaimTimeReward();
    // The next daily reward day: 1 → 2 → … → 7 → 1.
    void SetDailyReward();
    void CheckTimeToClaimFreeGemShop();
    // The special wheel's reset countdown starts, when none runs.
    void CheckTimeToResetSpin();
    // Every special slot opens and the countdown ends.
    void ResetSpin();
    void SaveTotalPlayTime();

    // The daily reward can be claimed.
    static bool DailyRewardReady();
    // The play-time reward can be claimed: no period runs (or its stamp does not read back).
    static bool TimeRewardReady();

private:
    // The timestamp under key; none when absent, empty or unreadable (warned once).
    std::optional<tw::DateTime> ReadStamp(std::string_view key);
    void WriteStamp(std::string_view key, const tw::DateTime& t);
    // Raises the countdown of `key` against `period` on `raise`, deleting the key once the period
    // has passed; returns false when no countdown runs.
    template <class Raise>
    bool Countdown(std::string_view key, tw::TimeSpan period, Raise raise);

    std::set<std::string, std::less<>> warned_;
    // ReadStamp's text, kept: the stamps are read every frame.
    std::string stampText_;
};

}  // namespace UI
