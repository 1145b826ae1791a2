/*
 * Turns each co_await in a routine into a wait noted on its promise: a kind, plus a deadline,
 * frame number or condition that RoutineScheduler::WaitSatisfied checks before resuming. Awaiting
 * another Routine runs the child at once on the same record's stack, and the parent goes on once
 * the child has ended.
 */
#include "engine/core/Routine.h"

#include <memory>

#include "engine/core/RoutineRecord.h"
#include "engine/core/Time.h"

namespace tw {

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = Time::time() + w.seconds;
    // WaitSatisfied also wants a later frame, so a wait of 0 seconds begun in frame 10 ends in
    // frame 11 at the earliest.
    frame = Time::frameCount();
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::unscaledTime() + w.seconds;
    frame = Time::frameCount();
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = Time::frameCount();
    return {};
}
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    if (w.install) {
        w.install(condition, w.bytes);
    } else {
        // The awaiter has no destructor to free the heap copy, so it is owned here; a null one
        // leaves an empty condition, which counts as met.
        std::unique_ptr<std::function<bool()>> owned(w.condition);
        condition = owned ? std::move(*owned) : std::function<bool()>{};
    }
    frame = Time::frameCount();
    return {};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedAwaiter{child.Release()};
}

bool Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) {
    RoutineRecord* rec = parent.promise().record;
    child.promise().record = rec;
    parent.promise().wait = WaitKind::Nested;
    // Pushed before it runs, so that any routine the child awaits lands above it and the innermost
    // stays last.
    rec->stack.push_back(child);
    child.resume();
    if (!child.done()) return true;  // the scheduler resumes the parent when the child ends
    rec->stack.pop_back();
    // The child ended without suspending: false lets the parent carry on straight into
    // await_resume.
    return false;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
    if (!child) return;
    // The finished child is no longer on the record's stack; it is ours to free.
    std::exception_ptr err = child.promise().error;
    // The error was copied out first because the promise holding it dies with this frame.
    child.destroy();
    child = {};
    if (err) std::rethrow_exception(err);
}

}  // namespace tw
