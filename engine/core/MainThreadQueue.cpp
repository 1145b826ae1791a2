/*
 * Hands closures from posting threads to the draining thread under one mutex, held only for the
 * push or the swap, so running work can post more without deadlocking.
 */
#include "engine/core/MainThreadQueue.h"

namespace tw {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& w : batch)
        w();
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace tw
