#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace tw {

// A list of callbacks (a button's on-click). Listeners added or removed while it fires take
// effect from the next call.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy)
            l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace tw
