#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/RunRecording.h"

namespace tw {

// Writes a run into a file as it goes: the header, then each frame's clock reading with the
// pause, focus, quit, key and pointer events that reached it and whether the game asked to quit
// in it, and the frame count when the engine shuts down. The engine's clock must hold its reading
// through the frame (a HeldClock or a stepped one) so the reading written is the one the frame ran
// on.
class RunRecorder final : public EngineSystem {
public:
    // Nothing, with `error` set, when the file cannot be written.
    static std::unique_ptr<RunRecorder> Open(const std::string& path, const RunRecording& header,
                                             std::string& error);
    ~RunRecorder() override;

    void AfterInput() override;
    void EndFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    int64_t frames() const { return frames_; }

private:
    RunRecorder() = default;

    std::string path_;
    std::ofstream file_;
    std::vector<LifecycleEvent> lifecycle_;  // since the last frame was written
    RecordedFrame frame_;                    // reused, so a frame allocates nothing new
    std::string text_;
    int64_t frames_ = 0;
    bool quitSeen_ = false;
};

}  // namespace tw
