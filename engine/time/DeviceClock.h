#pragma once
#include "engine/time/DateTime.h"

namespace tw {

// The device's wall clock and time zone. The app passes the real one; tests pass a
// TestDeviceClock they can set and advance.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Local date and time, with the offset in force now.
    virtual DateTime Now() const = 0;
    // Midnight at the start of the calendar day after t's, in this clock's zone, with the
    // offset in force at that midnight (so across a daylight-saving change the day is 23 or 25 h).
    virtual DateTime NextMidnight(const DateTime& t) const = 0;
};

}  // namespace tw
