#include "game/rewards/TimeRewardCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TestApp.h"
#include "engine/time/TestDeviceClock.h"
#include "game/core/DelegateManager.h"
#include "game/core/DeviceClockSystem.h"
#include "game/data/DataGameManager.h"
#include "tests/game/MenuTestRig.h"

namespace {

using UI::TimeRewardCore;
namespace Key = UI::KeySaveTime;

tw::DateTime At(const char* text) {
    auto t = tw::DateTime::Parse(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(tw::DateTime{});
}

// The -1 values mark a countdown that was never reported; TotalSeconds would then give -3661,
// which no running countdown produces.
struct Countdown {
    bool end = false;
    int hh = -1, mm = -1, ss = -1;
    int TotalSeconds() const { return hh * 3600 + mm * 60 + ss; }
};

// The clock as the start-up scene makes it, on a test device clock, with listeners on the hub.
struct RewardClock : ::testing::Test {
    // Quarter-second frames keep minute-long waits short.
    tw::TestApp app{tw::TestAppOptions{.frameTime = 0.25}};
    tw::TestDeviceClock& device = DeviceClockSystem::Install(
        std::make_unique<tw::TestDeviceClock>(At("2026-05-04T10:00:00.0000000+02:00")));
    Countdown remaining, freeGem, special;
    // Empty until the first notification, so "never told" stays distinct from "told false".
    std::optional<bool> timeRewardReady, dailyReady;
    int playMinutes = -1;
    bool playEnd = false;
    std::optional<tw::TimeSpan> toMidnight;
    int specialEnds = 0;

    // One removal call per subscription, run by the destructor.
    std::vector<std::function<void()>> unsubscribe;

    // The handler keeps a reference to the given member, so it must be removed before the fixture
    // goes away.
    static std::function<void(bool, int, int, int)> Listen(Countdown& into) {
        return [&into](bool e, int h, int m, int s) { into = {e, h, m, s}; };
    }

    template <class D, class H>
    void On(D& delegate, H handler) {
        // The delegates are reached through the hub and not owned by the fixture. Each handler is
        // therefore paired with its removal at once, or later tests would call into a destroyed
        // object.
        auto token = delegate.Add(std::move(handler));
        unsubscribe.push_back([&delegate, token]() mutable { delegate.Remove(token); });
    }

    RewardClock() {
        On(DelegateManager::OnUpdateRemainingTimeCallback, Listen(remaining));
        On(DelegateManager::OnUpdateFreeGemShopCallback, Listen(freeGem));
        On(DelegateManager::OnUpdateSpecialSpinTimeCallback, [this](bool e, int h, int m, int s) {
            special = {e, h, m, s};
            // Counts the end reports, so a test can tell a single report from one repeated every
            // frame.
            if (e) ++specialEnds;
        });
        On(DelegateManager::OnNotifyTimeRewardCallback, [this](bool b) { timeRewardReady = b; });
        On(DelegateManager::OnNotifyDailyRewardCallback, [this](bool b) { dailyReady = b; });
        On(DelegateManager::OnUpdateTotalPlaytimeCallback, [this](bool e, int m, int) {
            playEnd = e;
            playMinutes = m;
        });
        On(DelegateManager::OnUpdateRemainingDayCallback,
           [this](tw::TimeSpan t) { toMidnight = t; });
    }
    // The body runs before the members are destroyed, so no handler can fire into them while the
    // app shuts down.
    ~RewardClock() override {
        for (auto& u : unsubscribe)
            u();
    }

    // Frames with the device clock moving along, as on a phone.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count: Run(1.25) makes 5 frames and Run(59.0)
        // makes 236.
        for (int i = 0; i < static_cast<int>(seconds / 0.25 + 0.5); ++i) {
            // The device moves first, so a frame that reads it sees the time at the end of that
            // frame.
            device.Advance(tw::TimeSpan::FromSeconds(0.25));
            app.Step();
        }
    }

    // The device clock set to `t` while the app is away, as a player does it in the settings.
    void MoveClock(const tw::DateTime& t) {
        app.engine().SendApplicationPause(true);
        device.Set(t);
        app.engine().SendApplicationPause(false);
        app.Step();
    }

    // The periods are set after AddComponent but before the first frame, so they are in place when
    // that frame runs. A test that needs a special device time or saved keys has to set them
    // before calling this.
    TimeRewardCore& Start(UI::TimeInfo period = {0, 1, 0}) {
        tw::GameObject& go = tw::GameObject::Create("TimeRewardCore");
        TimeRewardCore& clock = go.AddComponent<TimeRewardCore>();
        clock.isSingleton = true;
        clock.NextTimeClaim = period;
        clock.TimeToResetSpecialSpin = period;
        app.Step();
        return clock;
    }
};

TEST_F(RewardClock, FirstStartWaitsOnePeriodForThePlayTimeReward) {
    TimeRewardCore& clock = Start({0, 1, 0});
    // The fallback of 1 differs from the expected 0, so the check passes only if the key was
    // really written.
    EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::TIME_FIRST, 1), 0);
    EXPECT_EQ(tw::PlayerPrefs::GetString(Key::TR_LAST_CLAIMED), device.Now().Format());
    EXPECT_EQ(timeRewardReady, false);
    EXPECT_FALSE(remaining.end);

    Run(59.0);
    EXPECT_EQ(timeRewardReady, false);
    // Start's frame and 59 s of running make 59.25 s. The 0.75 s left is cut to 0 whole seconds
    // while the end flag stays false, so a display of zero does not yet mean ready.
    EXPECT_EQ(remaining.TotalSeconds(), 0);  // 0.75 s left
    Run(1.0);
    EXPECT_EQ(timeRewardReady, true);
    EXPECT_TRUE(remaining.end);
    // The end of the period removes its start stamp, and the next claim writes a new one.
    EXPECT_FALSE(tw::PlayerPrefs::HasKey(Key::TR_LAST_CLAIMED));
    EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::TR_TOTAL_MINUTES), 1);

    // Claiming starts the next period with the play time from zero.
    clock.CheckTimeToClaimTimeReward();
    EXPECT_EQ(clock.totalPlaytime, 0.f);
    app.Step();
    EXPECT_EQ(timeRewardReady, false);
    // One frame into the new minute, less than 60 s remain, which shows as 59.
    EXPECT_EQ(remaining.TotalSeconds(), 59);

    // A second start is no first start: the running period is kept.
    const std::string period = tw::PlayerPrefs::GetString(Key::TR_LAST_CLAIMED);
    clock.Initialize();
    EXPECT_EQ(tw::PlayerPrefs::GetString(Key::TR_LAST_CLAIMED), period);
}

TEST_F(RewardClock, PlayTimeStopsAtTheDayCapAndCountsOnlyUnpausedFrames) {
    // Marks this as a later start and preloads a play time one second short of the 86400 s day,
    // both before the clock reads them.
    tw::PlayerPrefs::SetInt(Key::TIME_FIRST, 0);
    tw::PlayerPrefs::SetFloat(Key::TR_TOAL_PLAYTIME, 86399.f);
    TimeRewardCore& clock = Start();
    tw::Time::SetTimeScale(0);  // a paused match is no play time
    Run(5);
    // The extra 0.25 s is Start's own frame, run before the time scale went to 0.
    EXPECT_NEAR(clock.totalPlaytime, 86399.25f, 0.01f);
    tw::Time::SetTimeScale(1);
    Run(10);
    // Three frames reach exactly 86400, and the count stops only after going past it, so the
    // bounds leave room for one or two frames more. The minutes are 86400 / 60 = 1440.
    EXPECT_GT(clock.totalPlaytime, 86400.f);
    EXPECT_LT(clock.totalPlaytime, 86400.6f);
    EXPECT_TRUE(playEnd);
    EXPECT_EQ(playMinutes, 1440);
    EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::TR_TOTAL_MINUTES), 1440);

    // Losing focus keeps the count for the next run.
    app.engine().SendApplicationFocus(false);
    EXPECT_NEAR(tw::PlayerPrefs::GetFloat(Key::TR_TOAL_PLAYTIME), clock.totalPlaytime, 0.01f);
}

TEST_F(RewardClock, DailyRewardTurnsOverAtLocalMidnightNotADayAfterTheClaim) {
    // Must come before Start, which takes the device time.
    device.Set(At("2026-05-04T23:59:58.0000000+02:00"));
    TimeRewardCore& clock = Start();
    EXPECT_EQ(dailyReady, true);  // the first day opens day 1
    EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::DR_CLAIMED), 1);
    clock.SetDailyReward();
    app.Step();
    EXPECT_EQ(dailyReady, false);
    // Start's frame and this one put the clock at 23:59:58.5, which leaves 1.5 s to midnight.
    EXPECT_EQ(toMidnight.value_or(tw::TimeSpan{}).TotalSeconds(), 1.5);

    Run(1.25);  // 23:59:59.75
    EXPECT_EQ(dailyReady, false);
    Run(0.5);  // past midnight, two seconds after the claim
    EXPECT_EQ(dailyReady, true);
    EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::DR_CLAIMED), 2);
}

TEST_F(RewardClock, DayIndexCyclesAndWaitsThroughSkippedDays) {
    TimeRewardCore& clock = Start();
    struct Case {
        int claimedDay;
        int daysAway;
        int offered;
    };
    // Day 7 wraps to 1. Day 3 followed by three days away offers 4 and not 6, so skipped days do
    // not use up rewards.
    for (Case c : {Case{7, 1, 1}, Case{3, 3, 4}, Case{1, 1, 2}}) {
        // The keys are overwritten while the clock runs, so the next day has to be worked out from
        // the saved values and not from a copy taken at start.
        tw::PlayerPrefs::SetInt(Key::DR_CURRENT_DAILYREWARD, c.claimedDay);
        tw::PlayerPrefs::SetInt(Key::DR_CLAIMED, c.claimedDay);
        app.Step();
        EXPECT_EQ(dailyReady, true) << c.claimedDay;
        clock.SetDailyReward();
        app.Step();
        EXPECT_EQ(dailyReady, false) << c.claimedDay;
        // Away with the app in the background: the day turns when it comes back.
        app.engine().SendApplicationPause(true);
        device.Advance(tw::TimeSpan::FromDays(c.daysAway));
        app.engine().SendApplicationPause(false);
        app.Step();
        EXPECT_EQ(dailyReady, true) << c.claimedDay;
        EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::DR_CLAIMED), c.offered) << c.claimedDay;
    }
}

// A zone with a daylight-saving change, for the tests that need the OS's own rules.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once setenv runs.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ value; the destructor does the same after
        // restoring it.
        tzset();
    }
    ~ZoneGuard() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty means that TZ was not set at all, in which case it is removed again and not set to an
    // empty string.
    std::optional<std::string> saved_;
};

TEST_F(RewardClock, DailyRewardTurnsOverAtMidnightAcrossADaylightSavingChange) {
    // Central Europe springs forward on 2026-03-29 at 02:00; the day after is 24 h again and its
    // midnight comes 23 h after the previous one.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The offset now follows the zone set by the guard, so it can change from +01:00 to +02:00 as
    // the device time passes the switch.
    device.UseSystemZone(true);
    device.Set(At("2026-03-28T23:30:00.0000000+01:00"));
    TimeRewardCore& clock = Start();
    clock.SetDailyReward();
    Run(1800);  // 00:00:00 of the 29th; turns over
    EXPECT_EQ(dailyReady, true);
    clock.SetDailyReward();
    app.Step();
    EXPECT_EQ(dailyReady, false);
    // The 29th lasts 23 h; its midnight is reached without the clock being re-read.
    app.engine().SendApplicationPause(true);
    // From midnight at +01:00, 22 h 59 min lead to 22:59 at +01:00, which is 23:59 at +02:00. One
    // minute is left, where a fixed 24 h day would leave an hour and a minute.
    device.Advance(tw::TimeSpan(22, 59, 0));
    app.engine().SendApplicationPause(false);
    EXPECT_EQ(clock.Now().Offset(), tw::TimeSpan(2, 0, 0));
    app.Step();
    EXPECT_EQ(dailyReady, false);
    Run(60);
    EXPECT_EQ(dailyReady, true);
    EXPECT_EQ(clock.Now().Day(), 30);
}

// Claimed on 4 May 10:00 (+02:00); then the device clock is moved as a player or a journey does.
TEST_F(RewardClock, ADailyClaimOpensTheNextOneOnlyOnAnotherCalendarDayNeverByTurningTheClockBack) {
    struct Move {
        const char* name;
        const char* to;  // the device clock after the move
        bool opens;
    };
    const Move moves[] = {
        {"an hour on", "2026-05-04T11:00:00.0000000+02:00", false},
        {"an hour back", "2026-05-04T09:00:00.0000000+02:00", false},
        {"a day back", "2026-05-03T10:00:00.0000000+02:00", false},
        {"a month back", "2026-04-04T10:00:00.0000000+02:00", false},
        {"a year back", "2025-05-04T10:00:00.0000000+02:00", false},
        {"west, the same day", "2026-05-04T01:00:00.0000000-07:00", false},
        {"east, on the next day there and here", "2026-05-05T10:00:00.0000000+11:00", true},
        {"to the next midnight", "2026-05-05T00:00:01.0000000+02:00", true},
        {"a day on", "2026-05-05T10:00:00.0000000+02:00", true},
        {"a month on", "2026-06-04T10:00:00.0000000+02:00", true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        tw::PlayerPrefs::DeleteKey(Key::DR_LAST_DAY);
        tw::PlayerPrefs::SetInt(Key::DR_CURRENT_DAILYREWARD, 1);
        tw::PlayerPrefs::SetInt(Key::DR_CLAIMED, 0);
        MoveClock(At("2026-05-04T10:00:00.0000000+02:00"));
        if (!TimeRewardCore::InstanceIfExists()) Start();
        app.Step();
        ASSERT_EQ(dailyReady, true);
        TimeRewardCore::Instance().SetDailyReward();  // claimed
        app.Step();
        ASSERT_EQ(dailyReady, false);

        MoveClock(At(m.to));
        Run(1);
        EXPECT_EQ(dailyReady, m.opens);
        // Back to the real day after a move back: still nothing until the next midnight.
        MoveClock(At("2026-05-04T18:00:00.0000000+02:00"));
        Run(1);
        EXPECT_EQ(dailyReady, m.opens);
        if (!m.opens) {
            MoveClock(At("2026-05-05T00:00:01.0000000+02:00"));
            Run(1);
            EXPECT_EQ(dailyReady, true);
        }
    }
}

TEST_F(RewardClock, ACountdownLongerThanADayShowsItsWholeWait) {
    TimeRewardCore& clock = Start({1, 0, 0});
    clock.CheckTimeToResetSpin();
    app.Step();
    // Set back a day at the start of an hour-long period: the wait is a day and an hour.
    MoveClock(device.Now().AddDays(-1));
    EXPECT_EQ(remaining.hh, 24);
    EXPECT_GE(remaining.mm, 59);
    EXPECT_EQ(special.hh, 24);
}

TEST(RewardClockRestarts, EachMinuteOfPlayIsPaidOnceAcrossRestartsWithOrWithoutAFocusLoss) {
    for (const bool focusLost : {false, true}) {
        SCOPED_TRACE(focusLost ? "a focus loss before the claim" : "no focus loss");
        menutest::DataFolder folder;
        const tw::DateTime start = At("2026-05-04T10:00:00.0000000+02:00");
        for (int run = 0; run < 3; ++run) {
            tw::TestApp app{tw::TestAppOptions{.frameTime = 0.25, .dataDir = folder.dir}};
            tw::TestDeviceClock& device = DeviceClockSystem::Install(
                std::make_unique<tw::TestDeviceClock>(start.AddMinutes(10 * run)));
            TimeRewardCore& clock =
                tw::GameObject::Create("TimeRewardCore").AddComponent<TimeRewardCore>();
            clock.isSingleton = true;
            clock.NextTimeClaim = {0, 1, 0};
            for (int i = 0; i < 4 * 150; ++i) {  // two and a half minutes of play
                device.Advance(tw::TimeSpan::FromSeconds(0.25));
                app.Step();
            }
            const int minutes = tw::PlayerPrefs::GetInt(Key::TR_TOTAL_MINUTES, -1);
            if (run == 0) {
                EXPECT_EQ(minutes, 2);
                if (focusLost) app.engine().SendApplicationFocus(false);
                // The claim as the popup makes it (once the reward is ready).
                tw::PlayerPrefs::DeleteKey(Key::TR_LAST_CLAIMED);
                clock.CheckTimeToClaimTimeReward();
                app.Step();
                EXPECT_EQ(tw::PlayerPrefs::GetInt(Key::TR_TOTAL_MINUTES, -1), 0);
            } else {
                // What was paid for never comes back; what was played since is all there.
                EXPECT_EQ(minutes, 2 * run) << "run " << run;
            }
        }
    }
}

TEST_F(RewardClock, ClockMovedForwardWhileAwayShortensEveryCountdown) {
    TimeRewardCore& clock = Start({1, 0, 0});
    // These two calls start the free gem and special countdowns; the play-time one already runs
    // from the first start.
    clock.CheckTimeToClaimFreeGemShop();
    clock.CheckTimeToResetSpin();
    app.Step();
    const Countdown r0 = remaining, g0 = freeGem, s0 = special;
    EXPECT_FALSE(r0.end);
    EXPECT_FALSE(g0.end);
    EXPECT_FALSE(s0.end);

    app.engine().SendApplicationPause(true);
    device.Advance(tw::TimeSpan(0, 10, 0));
    app.engine().SendApplicationPause(false);
    app.Step();
    for (auto [before, after] : {std::pair{r0, remaining}, {g0, freeGem}, {s0, special}}) {
        // The tolerance of 1 covers the cut to whole seconds and the frame that runs after the
        // resume.
        EXPECT_NEAR(before.TotalSeconds() - after.TotalSeconds(), 600, 1);
        EXPECT_FALSE(after.end);
    }
}

TEST_F(RewardClock, UnreadableTimestampCountsAsNotSetAndIsRewrittenOnTheNextClaim) {
    tw::PlayerPrefs::SetInt(Key::TIME_FIRST, 0);
    for (std::string_view key :
         {Key::TR_LAST_CLAIMED, Key::SHOP_GEMFREE, Key::SPECIAL_SPIN, Key::DR_LAST_DAY})
        tw::PlayerPrefs::SetString(key, "yesterday, about noon");
    TimeRewardCore& clock = Start();
    app.Step(10);
    EXPECT_EQ(timeRewardReady, true);
    EXPECT_TRUE(remaining.end);
    EXPECT_TRUE(freeGem.end);
    EXPECT_EQ(special.hh, -1);  // no special countdown runs
    // The day rollover has written its key back readable.
    EXPECT_TRUE(tw::DateTime::Parse(tw::PlayerPrefs::GetString(Key::DR_LAST_DAY)));
    // Each unreadable key is named once, however many frames read it.
    for (std::string_view key :
         {Key::TR_LAST_CLAIMED, Key::SHOP_GEMFREE, Key::SPECIAL_SPIN, Key::DR_LAST_DAY})
        EXPECT_EQ(app.log().Count("Reward clock: unreadable time under " + std::string(key) +
                                  " (\"yesterday, about noon\"), treated as not set"),
                  1)
            << key;

    clock.CheckTimeToClaimTimeReward();
    clock.CheckTimeToClaimFreeGemShop();
    clock.CheckTimeToResetSpin();
    for (std::string_view key : {Key::TR_LAST_CLAIMED, Key::SHOP_GEMFREE, Key::SPECIAL_SPIN})
        EXPECT_EQ(tw::PlayerPrefs::GetString(key), device.Now().Format()) << key;
    app.Step();
    EXPECT_EQ(timeRewardReady, false);
    EXPECT_FALSE(special.end);
}

TEST_F(RewardClock, SpecialWheelCountdownReopensEverySlotWhenItRunsOut) {
    DataGameManager& data = DataGameManager::Instance();
    app.Step();
    data.UserData().SpecialLuckyWheel = {1, 0, 1, 0, 0, 1, 0, 0};
    TimeRewardCore& clock = Start({0, 1, 0});
    clock.CheckTimeToResetSpin();
    Run(30);
    EXPECT_FALSE(special.end);
    EXPECT_NEAR(special.TotalSeconds(), 30, 1);
    Run(31);
    EXPECT_TRUE(special.end);
    EXPECT_EQ(specialEnds, 1);
    EXPECT_TRUE(data.UserData().CheckSpecialSpinUnlockAll());
    EXPECT_FALSE(tw::PlayerPrefs::HasKey(Key::SPECIAL_SPIN));
    app.Step(10);
    EXPECT_EQ(specialEnds, 1);  // nothing more once no countdown runs
}

}  // namespace
