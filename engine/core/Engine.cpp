#include "engine/core/Engine.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tw {

Engine* Engine::current_ = nullptr;

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current_) throw std::logic_error("only one Engine may run at a time");
    current_ = this;
    time_.lastClock = clock_->NowSeconds();
}

Engine::~Engine() {
    // Tear the scenes down with their hooks so components release what they hold elsewhere.
    scenes_.UnloadAll();
    routines_.DestroyAll();
    tweens_.Clear();
    systems_.Clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

void Engine::Frame() {
    time_.Advance(*clock_);
    // 1. Platform events: backends post input and lifecycle events, then this frame's input is
    // settled; work posted from other threads runs last.
    systems_.BeginFrame();
    input_.Settle();
    systems_.AfterInput();
    mainThread_.Drain();
    // 2. Start.
    lifecycle_.RunStarts();
    // 3. Fixed steps with physics.
    RunFixedSteps();
    // 4. Update.
    lifecycle_.RunList(Lifecycle::kUpdate);
    // 5. Routines.
    routines_.ResumeAll();
    // 6. Tweens.
    tweens_.Advance(time_.deltaTime, time_.unscaledDeltaTime);
    // 7. LateUpdate.
    lifecycle_.RunList(Lifecycle::kLateUpdate);
    // 8. Render.
    systems_.Render();
    // 9. End of frame.
    destroys_.CountDown(time_.deltaTime);
    destroys_.Process();
    scenes_.ProcessChange();
    systems_.EndFrame();
}

void Engine::RunFixedSteps() {
    if (time_.timeScale <= 0) return;
    time_.accumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // No more steps than a capped frame can hold, so a slow frame cannot snowball.
    const int maxSteps = static_cast<int>(std::ceil(Time::kMaxFrameTime / step - kTimeEpsilon));
    int steps = 0;
    const float savedDelta = time_.deltaTime;
    while (time_.accumulator + kTimeEpsilon >= step && steps < maxSteps) {
        time_.accumulator -= step;
        if (time_.accumulator < 0) time_.accumulator = 0;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        lifecycle_.RunList(Lifecycle::kFixedUpdate);
        systems_.FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = savedDelta;
    }
    if (steps == maxSteps && time_.accumulator > step) time_.accumulator = 0;
}

// Held as refs: a hook may destroy the ones after it.
std::vector<Ref<Component>> Engine::LiveWithHook(uint32_t hook) {
    std::vector<Ref<Component>> targets;
    ForEachLoadedRoot([&](GameObject& root) {
        std::vector<Component*> all = root.GetComponentsInChildren<Component>(false);
        for (Component* c : all)
            if ((c->hooks_ & hook) && c->live_) targets.emplace_back(*c);
        return true;
    });
    return targets;
}

void Engine::SendApplicationPause(bool paused) {
    // A paused app runs no game time: a phone stops the activity, and a desktop window that
    // lost focus or was minimised does the same.
    if (paused)
        Time::RequestTimeScale(Time::kPauseScaleKey, 0);
    else
        Time::EndTimeScale(Time::kPauseScaleKey);
    systems_.ApplicationPause(paused);
    for (auto& t : LiveWithHook(kHookPause))
        if (t) t->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
    if (focused)
        Time::EndTimeScale(Time::kFocusScaleKey);
    else
        Time::RequestTimeScale(Time::kFocusScaleKey, 0);
    systems_.ApplicationFocus(focused);
    for (auto& t : LiveWithHook(kHookFocus))
        if (t) t->OnApplicationFocus(focused);
}

}  // namespace tw
