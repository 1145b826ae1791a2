/*
 * Turns UTC ticks into local DateTimes, and wall-clock readings into instants, through the C
 * library's zone functions. Each successful conversion ends in FromUtcTicks, which looks up the
 * offset in force at that instant; a wall-clock reading first gets its instant from mktime. An
 * empty optional means that the date was rejected or could not be converted.
 */
#include "engine/time/LocalTime.h"

#include <cerrno>
#include <ctime>

namespace tw::LocalTime {
namespace {

// Rounds toward negative infinity, so half a second before the epoch falls in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Historical zones (local mean time before 1900) have offsets with seconds; the round-trip text
// only carries minutes, so those are dropped toward zero.
TimeSpan WholeMinutes(long gmtoffSeconds) {
    return TimeSpan((gmtoffSeconds / 60) * TimeSpan::TicksPerMinute);
}

}  // namespace

std::optional<DateTime> FromUtcTicks(int64_t utcTicks) {
    const int64_t unixTicks = utcTicks - UnixEpochTicks;
    const time_t seconds = static_cast<time_t>(FloorDiv(unixTicks, TimeSpan::TicksPerSecond));
    // glibc's localtime_r reads TZ only once unless told to look again.
    tzset();
    std::tm tm{};
    if (localtime_r(&seconds, &tm) == nullptr) return std::nullopt;
    return DateTime::FromUtcTicks(utcTicks, WholeMinutes(tm.tm_gmtoff));
}

std::optional<DateTime> ToLocal(const DateTime& t) {
    return FromUtcTicks(t.UtcTicks());
}

std::optional<DateTime> FromWallClock(int year, int month, int day, int hour, int minute,
                                      int second, int64_t fractionTicks) {
    // mktime would quietly normalise out-of-range fields, turning 30 February into a day in March,
    // so the parts must pass DateTime's own check first.
    if (!DateTime::FromParts(year, month, day, hour, minute, second, fractionTicks, TimeSpan())) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone rules decide
    errno = 0;
    const time_t seconds = mktime(&tm);
    // -1 is also the real result for one second before the epoch; errno tells the two apart.
    if (seconds == static_cast<time_t>(-1) && errno != 0) return std::nullopt;
    const int64_t utcTicks =
        static_cast<int64_t>(seconds) * TimeSpan::TicksPerSecond + UnixEpochTicks + fractionTicks;
    return FromUtcTicks(utcTicks);
}

std::optional<DateTime> StartOfDay(const DateTime& t) {
    return FromWallClock(t.Year(), t.Month(), t.Day(), 0, 0, 0, 0);
}

std::optional<DateTime> NextMidnight(const DateTime& t) {
    // Steps the calendar date rather than the instant, so a 23 or 25 hour day still ends at
    // midnight.
    const std::optional<DateTime> nextDay =
        t.Date().TryAdd(TimeSpan::FromTicks(TimeSpan::TicksPerDay));
    if (!nextDay) return std::nullopt;
    return FromWallClock(nextDay->Year(), nextDay->Month(), nextDay->Day(), 0, 0, 0, 0);
}

}  // namespace tw::LocalTime
