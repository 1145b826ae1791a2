#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

// A list of callbacks (a button's on-click). Listeners added or removed while it fires take
// effect from the next call.
//
// Some fire every frame (a joystick held down), so a call allocates nothing: the listeners are
// shared, and the stable list a call walks is a kept buffer. A call made from inside a listener
// (the same event again) walks a copy of its own.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::make_shared<const Listener>(std::move(fn))});
        walk_.reserve(listeners_.size());  // so the first call, often mid-match, allocates nothing
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void Invoke(Args... args) const {
        if (firing_) {
            const auto copy = listeners_;
            for (const auto& l : copy)
                (*l.second)(args...);
            return;
        }
        struct Firing {
            const UiEvent& e;
            explicit Firing(const UiEvent& ev) : e(ev) {
                e.firing_ = true;
                e.walk_.assign(e.listeners_.begin(), e.listeners_.end());
            }
            ~Firing() {
                e.walk_.clear();  // lets go of the listeners, keeps the buffer
                e.firing_ = false;
            }
        } firing(*this);
        for (const auto& l : walk_)
            (*l.second)(args...);
    }

private:
    using Entry = std::pair<int, std::shared_ptr<const Listener>>;
    std::vector<Entry> listeners_;
    mutable std::vector<Entry> walk_;
    mutable bool firing_ = false;
    int nextId_ = 1;
};

}  // namespace tw
