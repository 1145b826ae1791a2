#include "engine/core/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TW_POISON(p, n) ((void)(p), (void)(n))
#define TW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tw {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled
constexpr int kMaxSparePerClass = 256;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<int, kClasses> counts{};
};

// Never destroyed: a routine freed during static destruction still finds it. Its spare frames
// stay reachable from here, so a leak checker does not count them.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses) return ::operator new(size);
    Pool& pool = ThePool();
    if (FreeBlock* b = pool.heads[c]) {
        TW_UNPOISON(b, (c + 1) * kGrain);
        pool.heads[c] = b->next;
        --pool.counts[c];
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (size == 0 || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    if (pool.counts[c] >= kMaxSparePerClass) {
        ::operator delete(frame);
        return;
    }
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = pool.heads[c];
    pool.heads[c] = b;
    ++pool.counts[c];
    // A resumed or read frame after its routine ended shows as use-after-poison.
    TW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * kGrain - sizeof(FreeBlock));
}

void RoutineFramePool::Reserve(std::size_t maxSize, int perClass) {
    Pool& pool = ThePool();
    for (std::size_t c = 0; c < kClasses; ++c) {
        const std::size_t size = (c + 1) * kGrain;
        if (size > maxSize) break;
        while (pool.counts[c] < perClass && pool.counts[c] < kMaxSparePerClass)
            Free(::operator new(size), size);
    }
}

std::size_t RoutineFramePool::spareCount() {
    std::size_t n = 0;
    for (int count : ThePool().counts)
        n += static_cast<std::size_t>(count);
    return n;
}

}  // namespace tw
