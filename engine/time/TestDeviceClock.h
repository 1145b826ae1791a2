#pragma once
#include "engine/time/DeviceClock.h"

namespace tw {

// A device clock that only moves when told. By default it keeps the offset of the time it was
// set to (a fixed zone, independent of the machine running the test); UseSystemZone makes it
// show its instant in the OS zone instead, for tests of daylight-saving changes.
class TestDeviceClock final : public DeviceClock {
public:
    explicit TestDeviceClock(DateTime now) : now_(now) {}

    DateTime Now() const override;
    DateTime NextMidnight(const DateTime& t) const override;

    void Set(DateTime now) { now_ = now; }
    // Moves the instant; the wall clock follows the zone.
    void Advance(TimeSpan span) { now_ = now_.Add(span); }
    void UseSystemZone(bool on) { systemZone_ = on; }

private:
    DateTime now_;
    bool systemZone_ = false;
};

}  // namespace tw
