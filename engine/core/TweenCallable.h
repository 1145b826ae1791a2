/*
 * Holds a tween's callback of any type behind one fixed-size object. The constructor puts the
 * callable in storage_, or a pointer to a heap copy when Stored<Fn>::kInline is false, and points
 * ops_ at a table of functions that know its real type. Calls, moves and destruction then go
 * through that table, so the class itself never needs the type again. A null ops_ means empty, and
 * storage_ holds nothing usable then.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace tw {

template <class Signature>
class TweenCallable;

// A tween's getter, setter or completion callback: a move-only std::function that keeps any
// callable of up to kInlineSize bytes inside itself, so starting a tween (a hit's flash, a
// knock-out caption) allocates nothing for its callbacks. Larger callables go to the heap.
template <class R, class... Args>
class TweenCallable<R(Args...)> {
public:
    static constexpr size_t kInlineSize = 48;

    TweenCallable() = default;
    TweenCallable(std::nullptr_t) {}
    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, TweenCallable> &&
                                       std::is_invocable_r_v<R, Fn&, Args...>>>
    TweenCallable(F&& f) {
        // An empty std::function or null function pointer stays empty.
        if constexpr (std::is_constructible_v<bool, const Fn&> && !std::is_class_v<Fn>) {
            // Covers function and member pointers: a null one leaves ops_ null, so operator bool
            // reports false. A captureless lambda is a class type and skips this test.
            if (!f) return;
        } else if constexpr (std::is_same_v<Fn, std::function<R(Args...)>>) {
            if (!f) return;
        }
        if constexpr (Stored<Fn>::kInline) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        } else {
            *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
        }
        // Set last, once the callable exists, because a non-null ops_ promises that storage_ can
        // be invoked and destroyed.
        ops_ = &Stored<Fn>::kOps;
    }
    TweenCallable(TweenCallable&& other) noexcept { MoveFrom(other); }
    TweenCallable& operator=(TweenCallable&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenCallable(const TweenCallable&) = delete;
    TweenCallable& operator=(const TweenCallable&) = delete;
    ~TweenCallable() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const {
        // An empty callable throws, as an empty std::function does, so callers with an optional
        // callback test operator bool first.
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }
    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);  // leaves `from` destroyed
        void (*destroy)(void*);
    };
    template <class Fn>
    struct Stored {
        // The nothrow move is required because the move constructor and assignment are noexcept. A
        // 56-byte capture, or one whose move may throw, goes to the heap, where moving only copies
        // a pointer.
        static constexpr bool kInline = sizeof(Fn) <= kInlineSize &&
                                        alignof(Fn) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<Fn>;
        static Fn& Get(void* p) {
            if constexpr (kInline)
                return *std::launder(reinterpret_cast<Fn*>(p));
            else
                return **reinterpret_cast<Fn**>(p);
        }
        static R Invoke(void* p, Args&&... args) {
            return std::invoke(Get(p), std::forward<Args>(args)...);
        }
        // Expects `to` to hold no live callable: assignment calls Reset() first, and a new object
        // starts empty.
        static void Move(void* from, void* to) {
            if constexpr (kInline) {
                ::new (to) Fn(std::move(Get(from)));
                Get(from).~Fn();
            } else {
                *reinterpret_cast<Fn**>(to) = *reinterpret_cast<Fn**>(from);
            }
        }
        static void Destroy(void* p) {
            if constexpr (kInline)
                Get(p).~Fn();
            else
                delete *reinterpret_cast<Fn**>(p);
        }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };
    void MoveFrom(TweenCallable& other) {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        // Move has already destroyed or handed over the source's callable, so clearing the pointer
        // keeps its destructor from destroying it again.
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace tw
