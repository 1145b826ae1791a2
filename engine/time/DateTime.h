#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace tw {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A wall-clock date and time (proleptic Gregorian, years 1 to 9999) in 100 ns ticks since
// 0001-01-01T00:00:00, together with its offset from UTC. The parts are those of the wall
// clock; differences and ordering use the UTC instant, so two readings taken on either side of
// a daylight-saving change still subtract to the real elapsed time.
//
// The value is pure arithmetic: it never asks the OS about time zones. Use LocalTime to turn an
// instant into the device's local time with the right offset.
class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    // The widest offsets in use anywhere (Kiribati and Baker Island).
    static constexpr int64_t MaxOffsetTicks = 14 * TimeSpan::TicksPerHour;
    // Text length of the round-trip form yyyy-MM-ddTHH:mm:ss.fffffffzzz.
    static constexpr int RoundTripLength = 33;

    // 0001-01-01T00:00:00+00:00.
    constexpr DateTime() = default;

    // Nothing when the ticks or the offset lie outside the ranges above, or the offset is not
    // a whole number of minutes.
    static std::optional<DateTime> FromTicks(int64_t ticks, TimeSpan offset);
    // Nothing for a date or time that does not exist (2026-02-30, 24:00, second 60).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                             int second, int64_t fractionTicks, TimeSpan offset);
    static std::optional<DateTime> FromParts(int year, int month, int day, TimeSpan offset);
    // The instant given as 100 ns ticks since 0001-01-01 UTC, shown with the given offset.
    static std::optional<DateTime> FromUtcTicks(int64_t utcTicks, TimeSpan offset);

    // Exactly yyyy-MM-ddTHH:mm:ss.fffffffzzz, e.g. "2026-03-08T01:59:59.1234567-05:00".
    std::string Format() const;
    // Accepts exactly the text Format writes and nothing else: seven fractional digits, an
    // offset of the form +hh:mm or -hh:mm within ±14:00 ("-00:00" is refused so that every
    // accepted text formats back to itself), a real calendar date, no surrounding text.
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr TimeSpan Offset() const { return TimeSpan(offsetTicks_); }
    // May fall outside [MinTicks, MaxTicks] near the ends of the range.
    constexpr int64_t UtcTicks() const { return ticks_ - offsetTicks_; }

    int Year() const;
    int Month() const;
    int Day() const;
    constexpr int Hour() const {
        return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::TicksPerHour);
    }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    // The ticks past the whole second, 0 to 9,999,999.
    constexpr int64_t FractionTicks() const { return ticks_ % TimeSpan::TicksPerSecond; }
    constexpr DayOfWeek GetDayOfWeek() const {
        return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    int DayOfYear() const;
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    // Midnight at the start of the same calendar day, keeping the offset. Across a
    // daylight-saving change that offset may be stale; LocalTime::StartOfDay resolves it.
    constexpr DateTime Date() const {
        return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, offsetTicks_);
    }

    // The same instant moved by span, keeping the offset (as a fixed-offset clock would).
    // Nothing when the result leaves the calendar's range.
    std::optional<DateTime> TryAdd(TimeSpan span) const;
    // Like TryAdd, but clamps to the range ends instead of failing.
    DateTime Add(TimeSpan span) const;
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    // The same instant shown at another offset; nothing when the wall clock leaves the range.
    std::optional<DateTime> ToOffset(TimeSpan offset) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    // Elapsed time between the two instants.
    constexpr TimeSpan operator-(const DateTime& o) const {
        return TimeSpan(UtcTicks() - o.UtcTicks());
    }

    // Ordering and equality compare instants: 10:00+01:00 equals 09:00+00:00.
    constexpr bool operator==(const DateTime& o) const { return UtcTicks() == o.UtcTicks(); }
    constexpr auto operator<=>(const DateTime& o) const { return UtcTicks() <=> o.UtcTicks(); }
    // Same wall clock and same offset.
    constexpr bool IsIdenticalTo(const DateTime& o) const {
        return ticks_ == o.ticks_ && offsetTicks_ == o.offsetTicks_;
    }

    // Days since 0001-01-01 of a valid date; used by the calendar and by LocalTime.
    static int64_t DaysFromCivil(int year, int month, int day);
    static bool IsValidDate(int year, int month, int day);

private:
    constexpr DateTime(int64_t ticks, int64_t offsetTicks)
        : ticks_(ticks), offsetTicks_(offsetTicks) {}

    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const;

    int64_t ticks_ = 0;
    int64_t offsetTicks_ = 0;
};

}  // namespace tw
