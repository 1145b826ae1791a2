#include "engine/time/SystemDeviceClock.h"

#include <ctime>

#include "engine/time/LocalTime.h"

namespace tw {

DateTime SystemDeviceClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t utcTicks = LocalTime::UnixEpochTicks +
                             static_cast<int64_t>(ts.tv_sec) * TimeSpan::TicksPerSecond +
                             ts.tv_nsec / 100;
    if (std::optional<DateTime> local = LocalTime::FromUtcTicks(utcTicks)) return *local;
    // Only a clock set beyond year 9999 gets here; UTC is the best that can be said then.
    return DateTime::FromUtcTicks(utcTicks, TimeSpan()).value_or(DateTime());
}

DateTime SystemDeviceClock::NextMidnight(const DateTime& t) const {
    if (std::optional<DateTime> m = LocalTime::NextMidnight(t)) return *m;
    return t.Date().Add(TimeSpan::FromTicks(TimeSpan::TicksPerDay));
}

}  // namespace tw
