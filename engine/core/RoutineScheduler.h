#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/ScratchBuffers.h"

namespace tw {

struct FrameTime;
struct RoutineRecord;

// Every started routine, in start order; phase 5 resumes those whose wait is over.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first suspension.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineHandle h);
    void StopAllOf(Component& owner);
    void ResumeAll();
    // Frees every coroutine frame, running or not (the engine is going).
    void DestroyAll();
    size_t count() const;

private:
    bool Step(RoutineRecord& r);
    bool WaitSatisfied(const Routine::promise_type& p) const;
    void Finish(RoutineRecord& r);
    void Cleanup();

    const FrameTime& time_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    // Records of finished routines, kept for the next ones to start.
    static constexpr size_t kMaxSpareRecords = 64;
    std::vector<std::unique_ptr<RoutineRecord>> spare_;
    ScratchBuffers<std::unique_ptr<RoutineRecord>> deadScratch_;
    uint64_t nextId_ = 1;
};

}  // namespace tw
