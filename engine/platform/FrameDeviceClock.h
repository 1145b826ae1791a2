#pragma once
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"

namespace tw {

// A device clock that starts at a given local time and then moves with the running engine's
// frame clock, keeping the start's offset. A recorded run and its replay share the start and the
// frame clock's readings, so they read the same dates and times; a daylight-saving change
// during the run is not followed.
class FrameDeviceClock final : public DeviceClock {
public:
    // `clockStart`: the frame clock's reading that corresponds to `start`.
    FrameDeviceClock(DateTime start, double clockStart) : start_(start), clockStart_(clockStart) {}

    DateTime Now() const override;
    DateTime NextMidnight(const DateTime& t) const override;

private:
    DateTime start_;
    double clockStart_;
};

}  // namespace tw
