/*
 * Steps the game's time once per frame and serves it through the Time functions. Advance derives a
 * capped real delta and a scaled one from the clock. A scale changed during a frame leaves the
 * deltas already computed alone and shapes them from the next Advance on.
 */
#include "engine/core/FrameTime.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineParts.h"
#include "engine/core/Time.h"

namespace tw {

void FrameTime::Advance(Clock& clock) {
    clock.BeginFrame();
    double now = clock.NowSeconds();
    double real = now - lastClock;
    // Stored before the cap, so time beyond the cap is dropped, not carried into the next frame.
    lastClock = now;
    // A clock that steps back yields a frame of zero length, so the totals never shrink.
    if (real < 0) real = 0;
    if (real > Time::kMaxFrameTime) real = Time::kMaxFrameTime;
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * timeScale);
    unscaledTime += real;
    time += real * timeScale;
    ++frameCount;
}

namespace Time {
float deltaTime() {
    return EngineParts::time().deltaTime;
}
float unscaledDeltaTime() {
    return EngineParts::time().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return EngineParts::time().fixedDeltaTime;
}
float timeScale() {
    return EngineParts::time().timeScale;
}
void SetTimeScale(float scale) {
    FrameTime& t = EngineParts::time();
    t.scaleRequests.SetBase(scale);
    // timeScale is a cached result, so every change to the requests must recompute it.
    t.timeScale = t.scaleRequests.Scale();
}
void RequestTimeScale(std::string_view key, float scale) {
    if (!EngineParts::running()) return;
    FrameTime& t = EngineParts::time();
    t.scaleRequests.Request(key, scale);
    t.timeScale = t.scaleRequests.Scale();
}
void EndTimeScale(std::string_view key) {
    // Components end their requests as they are destroyed, also while the engine shuts down.
    if (!EngineParts::running()) return;
    FrameTime& t = EngineParts::time();
    t.scaleRequests.End(key);
    t.timeScale = t.scaleRequests.Scale();
}
bool HasTimeScaleRequest(std::string_view key) {
    // Tests for an engine first, because time() throws without one.
    return EngineParts::running() && EngineParts::time().scaleRequests.Has(key);
}
double time() {
    return EngineParts::time().time;
}
double unscaledTime() {
    return EngineParts::time().unscaledTime;
}
double fixedTime() {
    return EngineParts::time().fixedTime;
}
int64_t frameCount() {
    return EngineParts::time().frameCount;
}
bool inFixedStep() {
    return EngineParts::time().inFixedStep;
}
}  // namespace Time

}  // namespace tw
