/*
 * Counts heap allocations in one atomic total and, while tracing is on, also files each under its
 * call stack. Depending on the build, the entry points replaced are either `new` and `delete` or
 * the malloc family; the allocating ones go through Counted before they forward to the real
 * allocator. The site table is shared by NoteSite, Checkpoint, Rollback and PrintSites, and
 * printing empties it.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> gCount{0};
std::atomic<bool> gTracing{false};
// Set while this thread is inside NoteSite, so an allocation made there is added to the total but
// doesn't recurse into another trace.
thread_local bool tInTrace = false;

struct Site {
    void* frames[24];
    int depth = 0;
    int64_t count = 0;
};
// Fixed storage: noting a site must not allocate.
constexpr int kMaxSites = 4096;
Site gSites[kMaxSites];
int gSiteCount = 0;
// What Checkpoint saved, for Rollback.
int64_t gSavedCounts[kMaxSites];
int gSavedSiteCount = 0;

void NoteSite() {
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;  // backtrace may allocate the first time it runs
    void* frames[24];
    const int depth = backtrace(frames, 24);
    bool found = false;
    for (int i = 0; i < gSiteCount && !found; ++i)
        if (gSites[i].depth == depth && std::equal(frames, frames + depth, gSites[i].frames)) {
            ++gSites[i].count;
            found = true;
        }
    // When the table is full a new stack is dropped, while stacks already in it keep counting.
    if (!found && gSiteCount < kMaxSites) {
        Site& s = gSites[gSiteCount++];
        std::copy(frames, frames + depth, s.frames);
        s.depth = depth;
        s.count = 1;
    }
    tInTrace = false;
}

inline void Counted() {
    gCount.fetch_add(1, std::memory_order_relaxed);
    NoteSite();
}

}  // namespace

namespace AllocationCounter {

int64_t Count() {
    return gCount.load(std::memory_order_relaxed);
}

// Counts are saved by index, which works because NoteSite only appends and never reorders.
void Checkpoint() {
    for (int i = 0; i < gSiteCount; ++i)
        gSavedCounts[i] = gSites[i].count;
    gSavedSiteCount = gSiteCount;
}

// With 3 sites at the checkpoint and 5 now, the last 2 go and the first 3 get their saved counts
// back. Without a checkpoint since the start or the last PrintSites, the table ends up empty.
void Rollback() {
    gSiteCount = std::min(gSiteCount, gSavedSiteCount);
    for (int i = 0; i < gSiteCount; ++i)
        gSites[i].count = gSavedCounts[i];
}

bool TracingRequested() {
    return std::getenv("TW_ALLOC_TRACE") != nullptr;
}

void SetTracing(bool on) {
    gTracing.store(on, std::memory_order_relaxed);
}

void PrintSites() {
    // Tracing stays off while the table is sorted and printed, so that the report adds no sites to
    // the table it walks; the former state is restored at the end.
    const bool was = gTracing.exchange(false);
    std::sort(gSites, gSites + gSiteCount,
              [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < gSiteCount; ++i) {
        std::fprintf(stderr, "=== %lld allocations from:\n",
                     static_cast<long long>(gSites[i].count));
        // The innermost frame belongs to the counter itself, so it is left out. Descriptor 2 is
        // stderr, and this variant writes straight to it without allocating a result array.
        backtrace_symbols_fd(gSites[i].frames + 1, gSites[i].depth - 1, 2);
    }
    gSiteCount = 0;
    // Sorting has broken the match between saved counts and indexes, so the checkpoint goes too.
    gSavedSiteCount = 0;
    gTracing.store(was);
}

}  // namespace AllocationCounter

#if defined(__SANITIZE_ADDRESS__)

bool AllocationCounter::CountsMalloc() {
    return false;
}

// The sanitizer's runtime defines malloc; `new` is what can be counted here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    Counted();
    // malloc(0) may return null, which would be mistaken for exhaustion here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#else

bool AllocationCounter::CountsMalloc() {
    return true;
}

// glibc's own entry points (the declarations of <cstdlib> are noexcept, so are these), which the
// replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
    Counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    Counted();
    return __libc_realloc(p, n);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    Counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    Counted();
    return __libc_memalign(alignment, n);
}
void* valloc(std::size_t n) noexcept {
    Counted();
    return __libc_valloc(n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    // A refused alignment is not counted. 24 fails because 24 & 23 is 16; 32 passes because 32 &
    // 31 is 0.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(alignment, n);
    // A null result for zero bytes is a success, and on failure `out` is left untouched.
    if (!p && n) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif
