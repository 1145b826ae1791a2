#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tw {

// A worker thread that runs posted work in order, the way a phone service's SDK calls back from
// its own thread. Destroying it runs what is queued, then joins.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post(std::function<void()> work);
    // Blocks until everything posted before the call has run (tests, shutdown).
    void WaitIdle();
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;  // a job is running
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tw
