/*
 * Runs tweens: a state is taken from the free list, filled by ToValues and shared between the
 * running list and the returned Tween handle. Advance steps each state once per call, writing
 * values through its setter, then sweeps out the ended ones and reuses those no handle holds. Ends
 * are resolved at the first step after the delay, so settings chained onto a new tween take effect
 * before it starts. Killing only marks a state dead; it leaves the list at the next sweep.
 */
#include "engine/core/Tween.h"

#include <algorithm>

#include "engine/core/EngineParts.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenList.h"
#include "engine/core/TweenState.h"

namespace tw {

// Blends only the first `dims` floats; the rest reach the setter as 0. From 2 to 10 at 0.25 gives
// 4. An eased value outside 0..1 goes past the ends.
void TweenState::Apply(float eased) {
    TweenValue v{};
    for (int i = 0; i < dims; ++i)
        v[static_cast<size_t>(i)] =
            start[static_cast<size_t>(i)] +
            (end[static_cast<size_t>(i)] - start[static_cast<size_t>(i)]) * eased;
    setter(v);
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (state_) state_->realTime = realTime;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // 0 loops would mean no leg at all, so it counts as one. A negative count never reaches a
        // last leg and runs until killed.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (state_) state_->relative = relative;
    return *this;
}
Tween& Tween::OnComplete(TweenCallable<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}
namespace {
// Start and end are fixed once, when the tween starts (or is completed before it started): the
// start is read from the target then, and a relative end is added to it.
void ResolveEnds(TweenState& s) {
    if (s.started) return;
    s.started = true;
    s.start = s.getter();
    // The setting is kept apart from the resolved end: RotateBy 90 on an object at 30 has
    // endSetting 90 and end 120.
    s.end = s.endSetting;
    if (s.relative)
        for (size_t i = 0; i < 4; ++i)
            s.end[i] = s.start[i] + s.endSetting[i];
}

// Legs count from 0, so a Yoyo runs its odd ones from end to start.
bool Backwards(const TweenState& s, int loop) {
    return s.loopType == LoopType::Yoyo && loop % 2 == 1;
}

// Where the tween comes to rest: the far end of its last leg (for an endless one, of the
// current leg). Written exactly rather than as start + (end - start) * 1.
const TweenValue& FinalValue(const TweenState& s) {
    // A Yoyo of 2 loops has last leg 1, which is backwards, so it rests at the start value. With
    // no duration there is just leg 0, and it rests at the end.
    const int lastLeg = s.duration <= 0 ? 0 : s.loops > 0 ? s.loops - 1 : s.loopsDone;
    return Backwards(s, lastLeg) ? s.start : s.end;
}

void Finish(TweenState& s) {
    s.setter(FinalValue(s));
    // Marked ended before the callback runs, so a Kill from inside it does nothing and cannot
    // complete the tween twice.
    s.alive = false;
    s.complete = true;
    if (s.onComplete) s.onComplete();
}
}  // namespace

// Completing jumps to the final value and calls OnComplete, even during the delay. With the target
// gone, nothing is written or called.
void Tween::Kill(bool complete) {
    if (!state_ || !state_->alive) return;
    state_->alive = false;
    if (complete && state_->target) {
        ResolveEnds(*state_);
        Finish(*state_);
    }
}
bool Tween::IsActive() const {
    return state_ && state_->alive;
}
bool Tween::IsComplete() const {
    return state_ && state_->complete;
}

namespace {
// Advances one tween; returns false once it has ended.
void Step(TweenState& s, float dt) {
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        // Only the time beyond the delay counts: delay 0.5 with 0.45 elapsed and a step of 0.1
        // leaves 0.05 for the motion.
        dt = s.delayElapsed - s.delay;
    }
    ResolveEnds(s);
    s.elapsed += dt;
    for (;;) {
        if (s.duration > 0 && s.elapsed < s.duration) {
            float t = s.elapsed / s.duration;
            // A backward leg feeds 1 - t to the ease, so it retraces the forward curve exactly
            // instead of easing anew.
            s.Apply(Evaluate(s.ease, Backwards(s, s.loopsDone) ? 1 - t : t));
            return;
        }
        // A long step can cross several legs. With duration 0.5, 3 loops and elapsed 1.2, two legs
        // are taken off, leaving 0.2 in leg 2, so t is 0.4. Zero duration counts as last at once,
        // or the loop would never end.
        const bool last = s.duration <= 0 || (s.loops >= 0 && s.loopsDone + 1 >= s.loops);
        if (last) {
            Finish(s);
            return;
        }
        ++s.loopsDone;
        s.elapsed -= s.duration;
    }
}
}  // namespace

namespace {
// States made ahead, and room for the running ones: a match's hits, knock-outs and captions
// start their tweens without allocating.
constexpr size_t kStatesAhead = 48;
constexpr size_t kTweenRoom = 256;
}  // namespace

TweenList::TweenList() {
    tweens_.reserve(kTweenRoom);
    free_.reserve(kTweenRoom);
    for (size_t i = 0; i < kStatesAhead; ++i)
        free_.push_back(std::make_shared<TweenState>());
    { killScratch_.Take()->reserve(kTweenRoom); }
}
TweenList::~TweenList() = default;

// A state from here has default settings: it is either freshly made or was reset by Recycle.
std::shared_ptr<TweenState> TweenList::Acquire() {
    if (free_.empty()) return std::make_shared<TweenState>();
    std::shared_ptr<TweenState> s = std::move(free_.back());
    free_.pop_back();
    return s;
}

void TweenList::Recycle(std::shared_ptr<TweenState>& tween) {
    // A state some Tween handle still holds stays with it: the handle reads it after the end.
    if (tween.use_count() != 1) return;
    *tween = TweenState{};  // lets go of what the callbacks held
    free_.push_back(std::move(tween));
}

void TweenList::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenList::Advance(float deltaTime, float unscaledDeltaTime) {
    // Callbacks may add tweens. The count fixed here leaves those for the next call, and the
    // copied pointer below keeps the state valid if the list reallocates.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->alive) continue;
        if (!s->target) {
            s->alive = false;  // killed with its target
            continue;
        }
        Step(*s, s->realTime ? unscaledDeltaTime : deltaTime);
    }
    // Moves the living ones forward in order; the tail left behind is then erased.
    auto kept = tweens_.begin();
    for (auto& s : tweens_) {
        if (s->alive)
            *kept++ = std::move(s);
        else
            Recycle(s);
    }
    tweens_.erase(kept, tweens_.end());
}

int TweenList::Kill(const Object& target, bool complete) {
    int n = 0;
    auto tweens = killScratch_.Take();  // a completion callback may start new tweens
    tweens->assign(tweens_.begin(), tweens_.end());
    for (auto& s : *tweens) {
        // Checked for each in turn, since an earlier completion callback may have killed a later
        // tween. Tweens started by such callbacks aren't in the copy and survive.
        if (!s->alive || s->target.Id() != target.GetObjectId()) continue;
        Tween(s).Kill(complete);
        ++n;
    }
    return n;
}

int TweenList::activeCount() const {
    int n = 0;
    for (auto& s : tweens_)
        if (s->alive) ++n;
    return n;
}

// Drops everything without writing final values or calling OnComplete.
void TweenList::Clear() {
    for (auto& s : tweens_)
        Recycle(s);
    tweens_.clear();
}

namespace Tweens {
Tween ToValues(Ref<Object> target, int dims, TweenCallable<TweenValue()> getter,
               TweenCallable<void(const TweenValue&)> setter, TweenValue end, float duration) {
    TweenList& list = EngineParts::tweens();
    std::shared_ptr<TweenState> s = list.Acquire();
    s->target = target;
    // Keeps Apply's loop within the four floats of a TweenValue.
    s->dims = std::clamp(dims, 1, 4);
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->endSetting = end;
    s->duration = duration;
    list.Add(s);
    return Tween(std::move(s));
}

Tween Move(Transform& t, Vec2 end, float duration) {
    Transform* p = &t;  // valid while the tween lives: it dies with its target
    return ToVec2(
        Ref<Object>(t), [p] { return p->position(); }, [p](Vec2 v) { p->SetPosition(v); }, end,
        duration);
}
// Takes y from the target at each write, not at the start, so a MoveX and a MoveY can run together
// on one transform. The local variants do the same.
Tween MoveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return To(
        Ref<Object>(t), [p] { return p->position().x; },
        [p](float v) {
            p->SetPosition({v, p->position().y});
        },
        end, duration);
}
Tween MoveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return To(
        Ref<Object>(t), [p] { return p->position().y; },
        [p](float v) {
            p->SetPosition({p->position().x, v});
        },
        end, duration);
}
Tween LocalMove(Transform& t, Vec2 end, float duration) {
    Transform* p = &t;
    return ToVec2(
        Ref<Object>(t), [p] { return p->localPosition(); }, [p](Vec2 v) { p->SetLocalPosition(v); },
        end, duration);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return To(
        Ref<Object>(t), [p] { return p->localPosition().x; },
        [p](float v) {
            p->SetLocalPosition({v, p->localPosition().y});
        },
        end, duration);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return To(
        Ref<Object>(t), [p] { return p->localPosition().y; },
        [p](float v) {
            p->SetLocalPosition({p->localPosition().x, v});
        },
        end, duration);
}
Tween Scale(Transform& t, Vec2 end, float duration) {
    Transform* p = &t;
    return ToVec2(
        Ref<Object>(t), [p] { return p->localScale(); }, [p](Vec2 v) { p->SetLocalScale(v); }, end,
        duration);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec2{end, end}, duration);
}
// Turns the local rotation by plain interpolation, not the shorter way round: from 350 to 10 goes
// back through 340 degrees.
Tween Rotate(Transform& t, float endZ, float duration) {
    Transform* p = &t;
    return To(
        Ref<Object>(t), [p] { return p->localRotation(); },
        [p](float v) { p->SetLocalRotation(v); }, endZ, duration);
}
Tween RotateBy(Transform& t, float byZ, float duration) {
    return Rotate(t, byZ, duration).SetRelative(true);
}

int Kill(const Object& target, bool complete) {
    return EngineParts::tweens().Kill(target, complete);
}
int ActiveCount() {
    return EngineParts::tweens().activeCount();
}
}  // namespace Tweens

}  // namespace tw
