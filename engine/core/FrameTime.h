#pragma once
#include <cstdint>

#include "engine/core/TimeScaleRequests.h"

namespace tw {

class Clock;

// The frame loop's time: what Time:: reads. Advanced once per frame from the engine's clock.
struct FrameTime {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;  // always scaleRequests.Scale()
    TimeScaleRequests scaleRequests;
    int64_t frameCount = 0;
    double accumulator = 0;  // scaled time not yet spent on fixed steps
    double lastClock = -1;
    bool inFixedStep = false;

    // Starts a frame: reads the clock, caps the real frame time, scales it.
    void Advance(Clock& clock);
};

}  // namespace tw
