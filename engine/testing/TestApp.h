#pragma once
#include <functional>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {

// A headless engine on a stepped clock for tests: every frame advances the clock by `frameTime`.
class TestApp {
public:
    explicit TestApp(double frameTime = 1.0 / 60.0, uint64_t seed = 12345);
    ~TestApp();

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }
    LogCapture& log() { return log_; }

    void Step(int frames = 1);
    // Runs frames until `seconds` of clock time have passed.
    void RunFor(double seconds);
    // Runs until the condition holds (checked after every frame); false when maxFrames ran out.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000);
    // Loads a scene and runs the frame that switches to it.
    void LoadScene(const std::string& name);

private:
    LogCapture log_;
    ManualClock* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tw
