#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class Signature>
class MulticastDelegate;

// Zero or more handlers called in the order they were added; a handler added twice runs twice.
// Add hands back a token that removes exactly that subscription.
//
// Handlers may add and remove handlers while the delegate is being raised: one removed during a
// raise is not called from then on (its owner may be gone), one added during a raise is first
// called by the next raise.
template <class... Args>
class MulticastDelegate<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    struct Token {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    MulticastDelegate() = default;
    MulticastDelegate(const MulticastDelegate&) = delete;
    MulticastDelegate& operator=(const MulticastDelegate&) = delete;

    Token Add(Handler handler) {
        if (!handler) return {};
        Token token{nextId_++};
        (raising_ > 0 ? added_ : entries_).push_back({token.id, std::move(handler), false});
        ++live_;
        return token;
    }

    // Removes the subscription and clears the token; false when it was not (or no longer) here.
    bool Remove(Token& token) {
        const uint64_t id = std::exchange(token.id, 0);
        if (id == 0) return false;
        for (auto& e : entries_) {
            if (e.id != id || e.removed) continue;
            e.removed = true;
            --live_;
            if (raising_ == 0) Compact();
            return true;
        }
        for (auto it = added_.begin(); it != added_.end(); ++it) {
            if (it->id != id) continue;
            added_.erase(it);
            --live_;
            return true;
        }
        return false;
    }

    bool HasHandlers() const { return live_ > 0; }
    size_t Count() const { return live_; }

    // Removes every handler, also during a raise (the rest of that raise calls none); for
    // delegates that live for the whole run, so a fresh run (a test) starts without strangers.
    void Clear() {
        for (auto& e : entries_)
            e.removed = true;
        added_.clear();
        live_ = 0;
        if (raising_ == 0) Compact();
    }

    // Calls every handler present when the raise starts; nothing when there is none.
    void Invoke(Args... args) {
        if (live_ == 0) return;
        RaiseGuard guard(*this);
        // entries_ does not grow during a raise (additions wait in added_), so the handler being
        // called stays where it is.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].removed) entries_[i].fn(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
        bool removed;
    };

    struct RaiseGuard {
        explicit RaiseGuard(MulticastDelegate& d) : d(d) { ++d.raising_; }
        ~RaiseGuard() {
            if (--d.raising_ == 0) d.Settle();
        }
        MulticastDelegate& d;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    void Settle() {
        Compact();
        for (auto& e : added_)
            entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    size_t live_ = 0;
    int raising_ = 0;
    uint64_t nextId_ = 1;
};
