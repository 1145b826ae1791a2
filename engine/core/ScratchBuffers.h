#pragma once
#include <utility>
#include <vector>

namespace tw {

// Vectors kept by a system for the stable copies its loops iterate: a lent buffer comes back
// cleared, not freed, so a loop run every frame stops allocating once its buffer has grown. A
// loop nested inside another (a visit that walks again) takes a second buffer of its own.
template <class T>
class ScratchBuffers {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            items_.clear();
            owner_.free_.push_back(std::move(items_));
        }
        std::vector<T>& operator*() { return items_; }
        std::vector<T>* operator->() { return &items_; }

    private:
        friend class ScratchBuffers;
        Lease(ScratchBuffers& owner, std::vector<T> items)
            : owner_(owner), items_(std::move(items)) {}
        ScratchBuffers& owner_;
        std::vector<T> items_;
    };

    // The lease must end before this set does.
    Lease Take() {
        std::vector<T> items;
        if (!free_.empty()) {
            items = std::move(free_.back());
            free_.pop_back();
        }
        return Lease(*this, std::move(items));
    }

private:
    std::vector<std::vector<T>> free_;
};

}  // namespace tw
