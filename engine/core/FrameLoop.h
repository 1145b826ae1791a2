#pragma once
#include <cstdint>
#include <optional>

namespace tw {

class Engine;

struct FrameLoopSettings {
    std::optional<int64_t> maxFrames;
    std::optional<double> maxSeconds;  // of the engine's clock
    double targetFrameRate = 60;       // frames are paced to it, as on a phone
    bool pace = true;
};

// Runs frames until quit is requested or a limit is reached; returns the frames run.
int64_t RunFrameLoop(Engine& engine, const FrameLoopSettings& settings);

}  // namespace tw
