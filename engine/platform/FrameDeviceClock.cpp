#include "engine/platform/FrameDeviceClock.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/time/TimeSpan.h"

namespace tw {

DateTime FrameDeviceClock::Now() const {
    Engine* engine = Engine::Current();
    const double now = engine ? engine->clock().NowSeconds() : clockStart_;
    // Whole ticks from the elapsed seconds, computed alike in every run that reads these values.
    const auto ticks = static_cast<int64_t>(
        std::llround((now - clockStart_) * static_cast<double>(TimeSpan::TicksPerSecond)));
    return start_.Add(TimeSpan::FromTicks(ticks));
}

DateTime FrameDeviceClock::NextMidnight(const DateTime& t) const {
    return t.Date().Add(TimeSpan::FromTicks(TimeSpan::TicksPerDay));
}

}  // namespace tw
