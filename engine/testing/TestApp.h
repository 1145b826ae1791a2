#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {

struct TestAppOptions {
    double frameTime = 1.0 / 60.0;
    uint64_t seed = 12345;
    // Where the store lives; empty: a fresh temporary folder removed with the app. Give the same
    // folder to a second TestApp to play a restart.
    std::string dataDir;
};

// A headless engine on a stepped clock for tests: every frame advances the clock by `frameTime`.
class TestApp {
public:
    TestApp() : TestApp(TestAppOptions{}) {}
    explicit TestApp(const TestAppOptions& options);
    ~TestApp();

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }
    LogCapture& log() { return log_; }
    const std::string& dataDir() const { return dataDir_; }

    void Step(int frames = 1);
    // Runs frames until `seconds` of clock time have passed.
    void RunFor(double seconds);
    // Runs until the condition holds (checked after every frame); false when maxFrames ran out.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000);
    // Loads a scene and runs the frame that switches to it.
    void LoadScene(const std::string& name);

    // A fresh temporary folder that the caller removes; a TempFolder (engine/testing/TempFolder.h)
    // removes itself, also when an assertion ends the test early.
    static std::string MakeTempDir();

private:
    LogCapture log_;
    ManualClock* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
};

}  // namespace tw
