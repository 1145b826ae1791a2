#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/RoutineRecord.h"
#include "engine/core/ScratchBuffers.h"

namespace tw {

namespace {
// Room for the routines of a busy match from the start (hits, effects, timers, sounds).
constexpr size_t kRoutineRoom = 256;
constexpr size_t kStackRoom = 4;  // nested awaits of one routine
}  // namespace

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {
    routines_.reserve(kRoutineRoom);
    spare_.reserve(kMaxSpareRecords);
    for (size_t i = 0; i < kMaxSpareRecords; ++i) {
        spare_.push_back(std::make_unique<RoutineRecord>());
        spare_.back()->stack.reserve(kStackRoom);
    }
    { deadScratch_.Take()->reserve(kRoutineRoom); }
    // Frames for the routines a busy moment starts at once: many small ones (an effect's
    // return to its pool, a hit's window), a few of every size.
    RoutineFramePool::Reserve(256, 48);
    RoutineFramePool::Reserve(1024, 8);
}
RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

void RoutineScheduler::DestroyAll() {
    // Innermost first: a nested routine may refer to locals in the frame of the routine that
    // awaits it.
    for (auto& r : routines_)
        for (auto it = r->stack.rbegin(); it != r->stack.rend(); ++it)
            it->destroy();
    routines_.clear();
    spare_.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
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
    // A record of a finished routine is reused (its stack keeps its capacity).
    std::unique_ptr<RoutineRecord> rec;
    if (!spare_.empty()) {
        rec = std::move(spare_.back());
        spare_.pop_back();
        rec->stopped = false;
        rec->running = false;
    } else {
        rec = std::make_unique<RoutineRecord>();
        rec->stack.reserve(kStackRoom);
    }
    rec->id = nextId_++;
    rec->owner = &owner;
    rec->stack.push_back(h);
    h.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ++owner.routineCount_;
    RoutineHandle handle{r->id};
    Step(*r);
    return handle;
}

void RoutineScheduler::Finish(RoutineRecord& r) {
    // Lets the owner's count drop just once, however often the routine is stopped or finished.
    if (r.stopped) return;
    r.stopped = true;
    if (r.owner) {
        --r.owner->routineCount_;
        r.owner = nullptr;
    }
}

void RoutineScheduler::Stop(Component& owner, RoutineHandle h) {
    // The owner must match too, so a component can't stop another's routine. Finished records have
    // a null owner and match nothing.
    for (auto& r : routines_)
        if (r->id == h.id && r->owner == &owner) Finish(*r);
}

void RoutineScheduler::StopAllOf(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& r : routines_)
        if (r->owner == &owner) Finish(*r);
}

bool RoutineScheduler::Step(RoutineRecord& r) {
    // While this is set Cleanup skips the record, so a frame whose body is still executing isn't
    // freed.
    r.running = true;
    while (!r.stopped && !r.stack.empty()) {
        Routine::Handle leaf = r.stack.back();
        leaf.resume();
        // The body stopped its own routine, for instance through StopAllOf on its owner. Its
        // frames are left to Cleanup.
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
            Finish(r);
            break;
        }
        r.stack.pop_back();
        if (r.stack.empty()) {
            // The outermost routine has no awaiter to free it, so its frame goes here and Cleanup
            // finds an empty stack.
            leaf.destroy();
            Finish(r);
            break;
        }
        // The parent awaited this child: it goes on now and frees the child in await_resume.
    }
    r.running = false;
    return !r.stopped;
}

bool RoutineScheduler::WaitSatisfied(const Routine::promise_type& p) const {
    const int64_t f = time_.frameCount;
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Frame:
            return f > p.frame;
        case Routine::WaitKind::Scaled:
            // The small allowance absorbs rounding: a wait due at 1.0 ends on a frame whose clock
            // reads 0.9999995.
            return f > p.frame && time_.time + 1e-6 >= p.until;
        case Routine::WaitKind::Realtime:
            return f > p.frame && time_.unscaledTime + 1e-6 >= p.until;
        case Routine::WaitKind::Until:
            return f > p.frame && (!p.condition || p.condition());
        case Routine::WaitKind::Nested:
            // A parent isn't resumed by polling; Step reaches it once its child has ended and been
            // popped.
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeAll() {
    // The count is fixed up front: a routine started during this pass has already run to its first
    // wait and is polled from the next call on. Indexing, unlike iterators, survives the list
    // growing meanwhile.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped || r.stack.empty()) continue;
        if (WaitSatisfied(r.stack.back().promise())) Step(r);
    }
    Cleanup();
}

void RoutineScheduler::Cleanup() {
    size_t w = 0;
    bool any = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->stopped && !routines_[i]->running) {
            any = true;
            continue;
        }
        // Survivors move forward in start order and the ended ones collect behind them: with B
        // ended, A B C becomes A C B and w is 2.
        if (w != i) std::swap(routines_[w], routines_[i]);
        ++w;
    }
    if (!any) return;
    // Off the list before their frames go: a frame's locals may start or stop routines.
    auto dead = deadScratch_.Take();
    dead->assign(std::make_move_iterator(routines_.begin() + static_cast<long>(w)),
                 std::make_move_iterator(routines_.end()));
    // Drops the null pointers left behind by the move.
    routines_.resize(w);
    for (auto& r : *dead) {
        for (auto it = r->stack.rbegin(); it != r->stack.rend(); ++it)
            it->destroy();
        r->stack.clear();
        if (spare_.size() < kMaxSpareRecords) spare_.push_back(std::move(r));
    }
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    // Stopped records stay on the list until Cleanup, so they are left out here.
    for (auto& r : routines_)
        if (!r->stopped) ++n;
    return n;
}

}  // namespace tw
