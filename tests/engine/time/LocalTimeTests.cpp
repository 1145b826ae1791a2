#include "engine/time/LocalTime.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/time/SystemDeviceClock.h"
#include "engine/time/TestDeviceClock.h"
#include "tests/engine/time/DateTimeTestUtil.h"

namespace tw {
namespace {

std::string Text(const std::optional<DateTime>& d) {
    return d ? d->Format() : "(none)";
}

// Sets TZ for one test and puts the process's zone back afterwards.
class ZoneTest : public ::testing::Test {
protected:
    void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        if (old) saved_ = old;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// New York's rules written out, so no zone database is needed, and the database's own entry.
struct NewYork {
    const char* tz;
    bool needsTzdata;
};
class NewYorkZone : public ZoneTest, public ::testing::WithParamInterface<NewYork> {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        if (GetParam().needsTzdata &&
            !std::filesystem::exists(std::string("/usr/share/zoneinfo/") + GetParam().tz)) {
            GTEST_SKIP() << "no zone database entry for " << GetParam().tz;
        }
        SetZone(GetParam().tz);
    }
};

INSTANTIATE_TEST_SUITE_P(Rules, NewYorkZone,
                         ::testing::Values(NewYork{"EST5EDT,M3.2.0,M11.1.0", false},
                                           NewYork{"America/New_York", true}));

// 2026: clocks go from 02:00 EST to 03:00 EDT on 8 March and from 02:00 EDT back to 01:00 EST on
// 1 November.
TEST_P(NewYorkZone, InstantsShowTheOffsetInForceThen) {
    const DateTime before = P("2026-03-08T06:59:59.9999999+00:00");
    EXPECT_EQ(Text(LocalTime::ToLocal(before)), "2026-03-08T01:59:59.9999999-05:00");
    EXPECT_EQ(Text(LocalTime::ToLocal(before + TimeSpan(1))), "2026-03-08T03:00:00.0000000-04:00");
    const DateTime autumn = P("2026-11-01T05:30:00.0000000+00:00");
    EXPECT_EQ(Text(LocalTime::ToLocal(autumn)), "2026-11-01T01:30:00.0000000-04:00");
    EXPECT_EQ(Text(LocalTime::ToLocal(autumn + TimeSpan(1, 0, 0))),
              "2026-11-01T01:30:00.0000000-05:00");
    // Winter and summer of a year before the Unix epoch, to be sure negative seconds work.
    EXPECT_EQ(Text(LocalTime::ToLocal(P("1969-01-15T12:00:00.0000000+00:00"))),
              "1969-01-15T07:00:00.0000000-05:00");
}

TEST_P(NewYorkZone, WallClockReadingsResolveTheirOffset) {
    EXPECT_EQ(Text(LocalTime::FromWallClock(2026, 3, 8, 1, 59, 59, 0)),
              "2026-03-08T01:59:59.0000000-05:00");
    // 02:30 does not exist that night; the OS moves it past the gap.
    EXPECT_EQ(Text(LocalTime::FromWallClock(2026, 3, 8, 2, 30, 0, 0)),
              "2026-03-08T03:30:00.0000000-04:00");
    EXPECT_EQ(Text(LocalTime::FromWallClock(2026, 7, 4, 12, 0, 0, 1234567)),
              "2026-07-04T12:00:00.1234567-04:00");
    EXPECT_FALSE(LocalTime::FromWallClock(2026, 2, 29, 0, 0, 0, 0).has_value());
}

TEST_P(NewYorkZone, NextMidnightAcrossDaylightSavingChanges) {
    struct Case {
        const char* now;
        const char* midnight;
        TimeSpan remaining;
    };
    const Case cases[] = {
        // An ordinary day.
        {"2026-03-07T12:00:00.0000000-05:00", "2026-03-08T00:00:00.0000000-05:00",
         TimeSpan(12, 0, 0)},
        // The 23-hour day: from 00:30 EST to midnight EDT is 22 h 30 min.
        {"2026-03-08T00:30:00.0000000-05:00", "2026-03-09T00:00:00.0000000-04:00",
         TimeSpan(22, 30, 0)},
        {"2026-03-08T03:00:00.0000000-04:00", "2026-03-09T00:00:00.0000000-04:00",
         TimeSpan(21, 0, 0)},
        // The 25-hour day.
        {"2026-11-01T00:00:00.0000000-04:00", "2026-11-02T00:00:00.0000000-05:00",
         TimeSpan(25, 0, 0)},
        {"2026-11-01T01:30:00.0000000-05:00", "2026-11-02T00:00:00.0000000-05:00",
         TimeSpan(22, 30, 0)},
        // Into a new year.
        {"2026-12-31T23:59:59.9999999-05:00", "2027-01-01T00:00:00.0000000-05:00", TimeSpan(1)},
    };
    const SystemDeviceClock clock;
    for (const Case& c : cases) {
        const DateTime now = P(c.now);
        std::optional<DateTime> m = LocalTime::NextMidnight(now);
        ASSERT_TRUE(m.has_value()) << c.now;
        EXPECT_EQ(m->Format(), c.midnight) << c.now;
        EXPECT_EQ(*m - now, c.remaining) << c.now;
        EXPECT_EQ(clock.NextMidnight(now).Format(), c.midnight) << c.now;
    }
    EXPECT_EQ(Text(LocalTime::StartOfDay(P("2026-03-08T23:00:00.0000000-04:00"))),
              "2026-03-08T00:00:00.0000000-05:00");
}

TEST_P(NewYorkZone, TestClockInTheSystemZoneFollowsTheChange) {
    TestDeviceClock clock(P("2026-03-08T01:59:00.0000000-05:00"));
    clock.UseSystemZone(true);
    clock.Advance(TimeSpan(0, 2, 0));
    const DateTime now = clock.Now();
    EXPECT_EQ(now.Format(), "2026-03-08T03:01:00.0000000-04:00");
    EXPECT_EQ(now.Hour(), 3);
    EXPECT_EQ(now.Day(), 8);
    EXPECT_EQ(now.GetDayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(clock.NextMidnight(now).Format(), "2026-03-09T00:00:00.0000000-04:00");
}

TEST_F(ZoneTest, FixedOffsetTestClockIgnoresTheSystemZone) {
    SetZone("EST5EDT,M3.2.0,M11.1.0");
    TestDeviceClock clock(P("2026-03-08T01:59:00.0000000-05:00"));
    clock.Advance(TimeSpan(0, 2, 0));
    EXPECT_EQ(clock.Now().Format(), "2026-03-08T02:01:00.0000000-05:00");
    EXPECT_EQ(clock.NextMidnight(clock.Now()).Format(), "2026-03-09T00:00:00.0000000-05:00");
    clock.Set(P("2030-01-01T00:00:00.0000000+05:45"));
    EXPECT_EQ(clock.Now().Format(), "2030-01-01T00:00:00.0000000+05:45");
}

TEST_F(ZoneTest, UnusualOffsetsComeThroughExactly) {
    struct Case {
        const char* tz;
        const char* utc;
        const char* local;
    };
    const Case cases[] = {
        {"<+0545>-5:45", "2026-06-01T12:00:00.0000000+00:00", "2026-06-01T17:45:00.0000000+05:45"},
        {"<+14>-14", "2026-06-01T12:00:00.0000000+00:00", "2026-06-02T02:00:00.0000000+14:00"},
        {"<-12>12", "2026-06-01T11:00:00.0000000+00:00", "2026-05-31T23:00:00.0000000-12:00"},
        {"NST3:30NDT,M3.2.0,M11.1.0", "2026-01-10T12:00:00.0000000+00:00",
         "2026-01-10T08:30:00.0000000-03:30"},
        // Local New Year while UTC is still in the old year.
        {"<+08>-8", "2025-12-31T18:00:00.0000001+00:00", "2026-01-01T02:00:00.0000001+08:00"},
        {"UTC0", "2026-06-01T12:00:00.0000000+00:00", "2026-06-01T12:00:00.0000000+00:00"},
    };
    for (const Case& c : cases) {
        SetZone(c.tz);
        EXPECT_EQ(Text(LocalTime::ToLocal(P(c.utc))), c.local) << c.tz;
        const DateTime local = P(c.local);
        EXPECT_EQ(
            Text(LocalTime::FromWallClock(local.Year(), local.Month(), local.Day(), local.Hour(),
                                          local.Minute(), local.Second(), local.FractionTicks())),
            c.local)
            << c.tz;
    }
}

TEST_F(ZoneTest, SystemClockReadsTheOsClockInTheOsZone) {
    SetZone("<+0545>-5:45");
    const SystemDeviceClock clock;
    // std::time reads a coarse clock that may lag the precise one by a tick, so the bounds are
    // read from the same clock the device clock uses.
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    using std::chrono::system_clock;
    const int64_t before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const DateTime now = clock.Now();
    const int64_t after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_EQ(now.Offset(), TimeSpan(5, 45, 0));
    const int64_t unixSeconds =
        (now.UtcTicks() - LocalTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    EXPECT_GE(unixSeconds, before);
    EXPECT_LE(unixSeconds, after);
    // A zone change shows on the next reading, without anyone calling tzset.
    setenv("TZ", "<-03>3", 1);
    EXPECT_EQ(clock.Now().Offset(), -TimeSpan(3, 0, 0));
}

}  // namespace
}  // namespace tw
