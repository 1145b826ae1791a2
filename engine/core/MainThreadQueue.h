#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace tw {

// Any thread may post; the frame loop runs the posted work on the main thread in its first phase.
// Posted work may run after whoever posted it is gone (an answer waits here while its service is
// replaced): it carries a Ref, a LifeToken watch or a weak pointer, never a raw owner pointer.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    int Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace tw
