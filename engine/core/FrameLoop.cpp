#include "engine/core/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace tw {

int64_t RunFrameLoop(Engine& engine, const FrameLoopSettings& settings) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / settings.targetFrameRate));
    const double startSeconds = engine.clock().NowSeconds();
    auto next = clock::now();
    int64_t frames = 0;
    while (!engine.quitRequested()) {
        if (settings.maxFrames && frames >= *settings.maxFrames) break;
        if (settings.maxSeconds &&
            engine.clock().NowSeconds() - startSeconds >= *settings.maxSeconds)
            break;
        engine.Frame();
        ++frames;
        // Nothing waits for a frame after the last one: the run ends as soon as it is out.
        const bool last =
            engine.quitRequested() || (settings.maxFrames && frames >= *settings.maxFrames);
        if (settings.pace && !last) {
            next += period;
            auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > period * 4)
                next = now;  // fell far behind: don't try to catch up with a burst of frames
        }
    }
    return frames;
}

}  // namespace tw
