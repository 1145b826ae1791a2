#include "engine/core/Component.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRecord.h"
#include "engine/core/Time.h"

namespace tw {

Component::~Component() {
    if (Engine* e = Engine::Current()) e->Forget(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* g = gameObject_;
    if (!g || !g->IsLive() || !g->activeInHierarchy()) return;
    Engine& e = Engine::Get();
    if (value) {
        e.ComponentAwake(*this);
        e.ComponentEnable(*this);
    } else {
        e.ComponentDisable(*this, false);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return live_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(*this, handle);
}
void Component::StopAllRoutines() {
    Engine::Get().StopRoutinesOf(*this);
}

// ---------------------------------------------------------------------------------------------
// Awaitables

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = Time::time() + w.seconds;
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
    std::unique_ptr<std::function<bool()>> owned(w.condition);
    condition = owned ? std::move(*owned) : std::function<bool()>{};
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
    rec->stack.push_back(child);
    child.resume();
    if (!child.done()) return true;  // the scheduler resumes the parent when the child ends
    rec->stack.pop_back();
    return false;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
    if (!child) return;
    // The finished child is no longer on the record's stack; it is ours to free.
    std::exception_ptr err = child.promise().error;
    child.destroy();
    child = {};
    if (err) std::rethrow_exception(err);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.IsTearingDown()) {
        // Its routines were stopped for good before OnDisable; one started now would outlive it.
        Log::Error("A routine can't start on '" +
                   (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) +
                   "' while it is being destroyed");
        h.destroy();
        return {};
    }
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy()) {
        Log::Error("A routine can't start on the inactive object '" +
                   (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) + "'");
        h.destroy();
        return {};
    }
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutineId_++;
    rec->owner = &owner;
    rec->stack.push_back(h);
    h.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ++owner.routineCount_;
    RoutineHandle handle{r->id};
    StepRecord(*r);
    return handle;
}

void Engine::FinishRecord(RoutineRecord& r) {
    if (r.stopped) return;
    r.stopped = true;
    if (r.owner) {
        --r.owner->routineCount_;
        r.owner = nullptr;
    }
}

void Engine::StopRoutine(Component& owner, RoutineHandle h) {
    for (auto& r : routines_)
        if (r->id == h.id && r->owner == &owner) FinishRecord(*r);
}

void Engine::StopRoutinesOf(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& r : routines_)
        if (r->owner == &owner) FinishRecord(*r);
}

bool Engine::StepRecord(RoutineRecord& r) {
    r.running = true;
    while (!r.stopped && !r.stack.empty()) {
        Routine::Handle leaf = r.stack.back();
        leaf.resume();
        if (r.stopped) break;
        if (!leaf.done()) break;  // suspended on a wait, or on a nested routine now on the stack
        if (leaf.promise().error) {
            try {
                std::rethrow_exception(leaf.promise().error);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Routine ended by an exception: ") + ex.what());
            } catch (...) {
                Log::Error("Routine ended by an unknown exception");
            }
            FinishRecord(r);
            break;
        }
        r.stack.pop_back();
        if (r.stack.empty()) {
            leaf.destroy();
            FinishRecord(r);
            break;
        }
        // The parent awaited this child: it goes on now and frees the child in await_resume.
    }
    r.running = false;
    return !r.stopped;
}

bool Engine::WaitSatisfied(const Routine::promise_type& p) const {
    const int64_t f = time_.frameCount;
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Frame:
            return f > p.frame;
        case Routine::WaitKind::Scaled:
            return f > p.frame && time_.time + 1e-6 >= p.until;
        case Routine::WaitKind::Realtime:
            return f > p.frame && time_.unscaledTime + 1e-6 >= p.until;
        case Routine::WaitKind::Until:
            return f > p.frame && (!p.condition || p.condition());
        case Routine::WaitKind::Nested:
            return false;
    }
    return false;
}

void Engine::ResumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped || r.stack.empty()) continue;
        if (WaitSatisfied(r.stack.back().promise())) StepRecord(r);
    }
    CleanupRoutines();
}

void Engine::CleanupRoutines() {
    size_t w = 0;
    bool any = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->stopped && !routines_[i]->running) {
            any = true;
            continue;
        }
        if (w != i) std::swap(routines_[w], routines_[i]);
        ++w;
    }
    if (!any) return;
    std::vector<std::unique_ptr<RoutineRecord>> dead(
        std::make_move_iterator(routines_.begin() + static_cast<long>(w)),
        std::make_move_iterator(routines_.end()));
    routines_.resize(w);
    for (auto& r : dead)
        for (auto it = r->stack.rbegin(); it != r->stack.rend(); ++it)
            it->destroy();
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r->stopped) ++n;
    return n;
}

}  // namespace tw
