/*
 * Provides a device clock that follows the frame count instead of wall time: it adds the time of
 * the counted frames to the system time read at its construction. The counter is shared with the
 * FastClock that made it.
 */
#include "app/FastClock.h"

#include "engine/time/SystemDeviceClock.h"
#include "engine/time/TimeSpan.h"

namespace {

class FastDeviceClock final : public tw::DeviceClock {
public:
    explicit FastDeviceClock(std::shared_ptr<int64_t> frames)
        : frames_(std::move(frames)), start_(system_.Now()) {}

    tw::DateTime Now() const override {
        // Whole ticks from the frame count, so no rounding piles up over a long run.
        const int64_t ticks = *frames_ * tw::TimeSpan::TicksPerSecond / FastClock::kFramesPerSecond;
        return start_.Add(tw::TimeSpan::FromTicks(ticks));
    }
    tw::DateTime NextMidnight(const tw::DateTime& t) const override {
        return system_.NextMidnight(t);
    }

private:
    std::shared_ptr<int64_t> frames_;
    // Must stay declared before start_, whose initialiser calls system_.Now(); members are built
    // in declaration order.
    tw::SystemDeviceClock system_;
    tw::DateTime start_;
};

}  // namespace

std::unique_ptr<tw::DeviceClock> FastClock::MakeDeviceClock() const {
    return std::make_unique<FastDeviceClock>(frames_);
}
