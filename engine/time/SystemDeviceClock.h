#pragma once
#include "engine/time/DeviceClock.h"

namespace tw {

// Reads the OS's real-time clock and time zone (TZ honoured, re-read on every call so a
// zone change on the device shows up at once).
class SystemDeviceClock final : public DeviceClock {
public:
    DateTime Now() const override;
    DateTime NextMidnight(const DateTime& t) const override;
};

}  // namespace tw
