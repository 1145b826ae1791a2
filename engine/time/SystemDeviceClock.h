#pragma once
#include "engine/time/DeviceClock.h"

namespace tw {

// Reads the OS's real-time clock and time zone (TZ honoured; a change of TZ shows on the next
// reading, a change of the zone file within a second).
class SystemDeviceClock final : public DeviceClock {
public:
    DateTime Now() const override;
    DateTime NextMidnight(const DateTime& t) const override;
};

}  // namespace tw
