#include "engine/platform/RunReplayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace tw {

double ReplayClock::NowSeconds() {
    if (frame_ <= 0 || run_->frames.empty()) return run_->clockStart;
    const auto last = static_cast<int64_t>(run_->frames.size());
    return run_->frames[static_cast<size_t>(std::min(frame_, last) - 1)].clock;
}

void RunReplayer::BeginFrame() {
    // The engine counts its frames from 1; the recording was made from an engine's first frame.
    const int64_t n = Time::frameCount();
    if (n < 1 || n > frames()) return;
    const RecordedFrame& f = run_->frames[static_cast<size_t>(n - 1)];
    Engine& engine = Engine::Get();
    for (LifecycleEvent e : f.lifecycle) {
        switch (e) {
            case LifecycleEvent::Pause:
                engine.SendApplicationPause(true);
                break;
            case LifecycleEvent::Resume:
                engine.SendApplicationPause(false);
                break;
            case LifecycleEvent::FocusLost:
                engine.SendApplicationFocus(false);
                break;
            case LifecycleEvent::FocusGained:
                engine.SendApplicationFocus(true);
                break;
            case LifecycleEvent::Quit:
                engine.RequestQuit();
                break;
        }
    }
    for (const KeyEvent& k : f.keys)
        Input::PostKey(k.key, k.down);
    for (const PointerEvent& p : f.pointers)
        Input::PostPointer(p);
    for (const ScrollEvent& s : f.scrolls)
        Input::PostScroll(s);
}

void RunReplayer::EndFrame() {
    const int64_t n = Time::frameCount();
    if (n < 1 || n > frames() || divergedAt_) return;
    // By the end of a frame the recorded run had asked to quit or not; so must this one.
    const RecordedFrame& f = run_->frames[static_cast<size_t>(n - 1)];
    recordedQuit_ = recordedQuit_ || f.gameQuit;
    for (LifecycleEvent e : f.lifecycle)
        recordedQuit_ = recordedQuit_ || e == LifecycleEvent::Quit;
    if (recordedQuit_ != Engine::Get().quitRequested()) {
        divergedAt_ = n;
    } else if (f.state && *f.state != Engine::Get().SimulationHash()) {
        divergedAt_ = n;
        stateDiffered_ = true;
    }
}

}  // namespace tw
