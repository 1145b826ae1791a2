#pragma once
#include <memory>
#include <utility>

namespace tw {

// Lets work that may outlive its owner find out that the owner is gone, for owners that are no
// scene objects (Ref<T> serves those). The owner keeps a LifeToken as a member; a callback it hands
// out keeps a Watch, or is wrapped by Guard, and does nothing once the owner was destroyed, e.g.
// an answer still waiting in the main-thread queue after its service was replaced.
//
// A Watch may be copied on any thread, but it answers for the owner only on the thread that
// destroys the owner (the main thread): elsewhere the owner could go between the check and the use.
class LifeToken {
public:
    class Watch {
    public:
        Watch() = default;
        bool alive() const { return !token_.expired(); }

    private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<const int> token) : token_(std::move(token)) {}
        std::weak_ptr<const int> token_;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch watch() const { return Watch(token_); }

    // `fn` made to run only while the owner lives; arguments are passed through.
    template <class F>
    auto Guard(F fn) const {
        return [w = watch(), fn = std::move(fn)](auto&&... args) mutable {
            if (w.alive()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace tw
