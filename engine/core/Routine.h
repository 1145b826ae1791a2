#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/RoutineFramePool.h"

namespace tw {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
// g++ 12 destroys temporaries of a co_await expression twice. So the awaiter stays trivially
// destructible: a small condition that is plain bytes (captures of `this`, pointers, references)
// is kept inside it and handed to the routine without allocating; any other goes to the heap.
// A temporary condition must be trivially destructible too: name the lambda first otherwise.
struct WaitUntil {
    template <class F>
    WaitUntil(F&& condition) {
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                      "a condition that owns its captures must be a named local: "
                      "auto ready = [...] { ... }; co_await WaitUntil{ready};");
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_trivially_copyable_v<Fn> && sizeof(Fn) <= sizeof(bytes) &&
                      alignof(Fn) <= alignof(void*)) {
            ::new (static_cast<void*>(bytes)) Fn(condition);
            install = [](std::function<bool()>& to, const void* from) {
                to = *static_cast<const Fn*>(from);
            };
        } else {
            this->condition = new std::function<bool()>(std::forward<F>(condition));
        }
    }
    // Taken over by the routine that awaits it: the heap copy, or the kept bytes and how to
    // make the routine's std::function of them (small enough to stay inside it).
    std::function<bool()>* condition = nullptr;
    void (*install)(std::function<bool()>&, const void*) = nullptr;
    alignas(void*) unsigned char bytes[16] = {};
};

struct RoutineRecord;

// A routine is a coroutine a component starts with StartRoutine; it may co_await the waits
// above or another Routine (which runs nested, the caller resuming when it ends).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Scaled, Realtime, Frame, Until, Nested };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> condition;
        RoutineRecord* record = nullptr;
        std::exception_ptr error;

        // Frames come from a pool: routines started every few frames allocate nothing.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Free(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil w);

        struct NestedAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(Handle parent);
            void await_resume();
        };
        NestedAwaiter await_transform(Routine&& child);
        NestedAwaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

}  // namespace tw
