#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/platform/RunRecording.h"

namespace tw {

// The frame clock of a replay: before the first frame it reads the recorded start, in frame n
// the reading recorded for frame n (and the last one after the recording ends).
class ReplayClock final : public Clock {
public:
    explicit ReplayClock(std::shared_ptr<const RunRecording> run) : run_(std::move(run)) {}
    double NowSeconds() override;
    void BeginFrame() override { ++frame_; }

private:
    std::shared_ptr<const RunRecording> run_;
    int64_t frame_ = 0;
};

// Plays a recorded run's platform events back into a fresh engine that runs on a ReplayClock of
// the same recording: at the start of frame n, the pause, focus and quit requests, keys and
// pointers that reached frame n when it was recorded. The run should end after frames()
// frames. A game that asks to quit in another frame than its recording did, or whose simulation
// ends a frame in another state than the recorded one (Engine::SimulationHash), went another way
// (other sources or tables, another data folder): divergedAt() names the first such frame.
class RunReplayer final : public EngineSystem {
public:
    explicit RunReplayer(std::shared_ptr<const RunRecording> run) : run_(std::move(run)) {}

    void BeginFrame() override;
    void EndFrame() override;
    int64_t frames() const { return static_cast<int64_t>(run_->frames.size()); }
    std::optional<int64_t> divergedAt() const { return divergedAt_; }
    // Whether the first difference was the simulation's state rather than the quit.
    bool stateDiffered() const { return stateDiffered_; }

private:
    std::shared_ptr<const RunRecording> run_;
    std::optional<int64_t> divergedAt_;
    bool recordedQuit_ = false;  // by the end of the frame just run
    bool stateDiffered_ = false;
};

}  // namespace tw
