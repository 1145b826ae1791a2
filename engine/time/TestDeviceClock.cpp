/*
 * Answers from the stored time in its own offset or, with the system zone on, through LocalTime,
 * keeping the fixed-offset answer if that fails.
 */
#include "engine/time/TestDeviceClock.h"

#include "engine/time/LocalTime.h"

namespace tw {

DateTime TestDeviceClock::Now() const {
    if (systemZone_) return LocalTime::ToLocal(now_).value_or(now_);
    return now_;
}

DateTime TestDeviceClock::NextMidnight(const DateTime& t) const {
    if (systemZone_) {
        if (std::optional<DateTime> m = LocalTime::NextMidnight(t)) return *m;
    }
    return t.Date().Add(TimeSpan::FromTicks(TimeSpan::TicksPerDay));
}

}  // namespace tw
