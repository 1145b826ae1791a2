/*
 * Streams a run to disk as text while the game plays. The platform callbacks gather pause and
 * focus changes, AfterInput moves them into the current frame with the clock and input events, and
 * EndFrame adds the state hash and writes the frame out. The destructor appends the closing frame
 * count, without which the parser refuses the recording.
 */
#include "engine/platform/RunRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace tw {

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::string& path, const RunRecording& header,
                                               std::string& error) {
    std::unique_ptr<RunRecorder> r(new RunRecorder());
    r->path_ = path;
    r->file_.open(path, std::ios::binary | std::ios::trunc);
    if (r->file_) r->file_ << FormatRunHeader(header);
    if (!r->file_) {
        error = "cannot write the recording " + path;
        // Closed here so that the destructor adds no end line.
        r->file_.close();
        return nullptr;
    }
    return r;
}

RunRecorder::~RunRecorder() {
    if (!file_.is_open()) return;  // never opened: there is nothing to end
    file_ << FormatRunEnd(frames_);
    file_.flush();
    if (!file_) Log::Error("Recording: writing " + path_ + " failed; it cannot be replayed");
}

void RunRecorder::AfterInput() {
    // Platform events delivered before this frame's input settled belong to this frame.
    frame_.clock = Engine::Get().clock().NowSeconds();
    // Last frame's vector comes back in the swap; clearing it keeps its capacity for reuse.
    frame_.lifecycle.swap(lifecycle_);
    lifecycle_.clear();
    // A quit asked for before input settled came from the platform (the window's close button).
    if (Engine::Get().quitRequested() && !quitSeen_) {
        frame_.lifecycle.push_back(LifecycleEvent::Quit);
        quitSeen_ = true;
    }
    frame_.keys = Input::KeyEvents();
    frame_.pointers = Input::PointerEvents();
    frame_.scrolls = Input::ScrollEvents();
}

void RunRecorder::EndFrame() {
    // A request that AfterInput had not seen was raised after input settled, so it counts as the
    // game's own.
    frame_.gameQuit = Engine::Get().quitRequested() && !quitSeen_;
    quitSeen_ = quitSeen_ || frame_.gameQuit;
    frame_.state = Engine::Get().SimulationHash();
    file_ << FormatRecordedFrame(frame_);
    ++frames_;
}

void RunRecorder::OnApplicationPause(bool paused) {
    lifecycle_.push_back(paused ? LifecycleEvent::Pause : LifecycleEvent::Resume);
}

void RunRecorder::OnApplicationFocus(bool focused) {
    lifecycle_.push_back(focused ? LifecycleEvent::FocusGained : LifecycleEvent::FocusLost);
}

}  // namespace tw
