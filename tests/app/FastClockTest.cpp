// --fast's clocks: the frame clock and the device clock move exactly 1/60 s per frame together,
// however long a frame takes, and stay exact over a long run.
#include <gtest/gtest.h>

#include "app/FastClock.h"
#include "engine/time/TimeSpan.h"

TEST(FastClock, FrameAndDeviceClocksAdvanceOneSixtiethPerFrame) {
    FastClock clock;
    const auto device = clock.MakeDeviceClock();
    const tw::DateTime start = device->Now();
    EXPECT_EQ(clock.NowSeconds(), 0);
    for (int i = 0; i < 60; ++i)
        clock.BeginFrame();
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1.0);
    EXPECT_EQ((device->Now() - start).Ticks(), tw::TimeSpan::TicksPerSecond);
    // An hour of frames: no drift between the two.
    for (int i = 0; i < 60 * 3600; ++i)
        clock.BeginFrame();
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 3601.0);
    EXPECT_EQ((device->Now() - start).Ticks(), 3601 * tw::TimeSpan::TicksPerSecond);
}
