#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"

// --fast: every clock of the run moves 1/60 s per frame, however long the frame took, so a
// headless run plays minutes of game in seconds. The frame clock and the device clock share
// one frame count.
class FastClock final : public tw::Clock {
public:
    static constexpr int kFramesPerSecond = 60;

    FastClock() : frames_(std::make_shared<int64_t>(0)) {}
    double NowSeconds() override { return static_cast<double>(*frames_) / kFramesPerSecond; }
    void BeginFrame() override { ++*frames_; }

    // A device clock that starts at the real local time and then follows this clock's frames.
    std::unique_ptr<tw::DeviceClock> MakeDeviceClock() const;

private:
    std::shared_ptr<int64_t> frames_;
};
