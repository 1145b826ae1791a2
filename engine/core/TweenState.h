/*
 * Keeps what one tween carries from frame to frame: target, callbacks, values, timing and loop
 * progress. TweenList holds it through shared_ptr and may reuse it once no handle does, so one
 * object can serve several tweens in turn.
 */
#pragma once
#include "engine/core/Tween.h"
#include "engine/core/TweenCallable.h"

namespace tw {

struct TweenState {
    Ref<Object> target;
    int dims = 1;
    TweenCallable<TweenValue()> getter;
    TweenCallable<void(const TweenValue&)> setter;
    TweenCallable<void()> onComplete;
    TweenValue start{}, end{}, endSetting{};
    float duration = 0;
    float elapsed = 0;  // within the current loop
    float delay = 0;
    float delayElapsed = 0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool relative = false;
    int loops = 1;  // -1 endless
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool alive = true;
    bool complete = false;

    void Apply(float eased);
};

}  // namespace tw
