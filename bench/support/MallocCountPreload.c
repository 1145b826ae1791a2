// A heap-allocation counter loaded into a program from outside (LD_PRELOAD), to check the
// benchmarks' own count against a real run of the game: every malloc-family call is counted
// (C++ `new` calls malloc) and the total is written at exit to the file named by
// TW_MALLOC_COUNT_FILE, or to stderr. The game binary defines no allocator of its own, so the
// preloaded one is the one every library calls.
//
// With TW_MALLOC_COUNT_AT=TEXT the count written is the one when the program first printed a
// line holding TEXT with fprintf (the game's log does), so that what the program does while it
// shuts down, which depends on where it stopped, is left out.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void __libc_free(void*);

static atomic_llong count;
static atomic_llong countAtMark = -1;

void* malloc(size_t n) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* valloc(size_t n) {
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    return __libc_valloc(n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    atomic_fetch_add_explicit(&count, 1, memory_order_relaxed);
    void* p = __libc_memalign(alignment, n);
    if (!p && n) return ENOMEM;
    *out = p;
    return 0;
}

int fprintf(FILE* out, const char* format, ...) {
    va_list args;
    const char* mark = getenv("TW_MALLOC_COUNT_AT");
    if (mark && atomic_load(&countAtMark) < 0) {
        const long long now = atomic_load_explicit(&count, memory_order_relaxed);
        char line[1024];
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        if (strstr(line, mark)) {
            long long unset = -1;
            atomic_compare_exchange_strong(&countAtMark, &unset, now);
        }
    }
    va_start(args, format);
    const int written = vfprintf(out, format, args);
    va_end(args);
    return written;
}

// Written with write(2) into a stack buffer: nothing here may allocate.
__attribute__((destructor)) static void ReportCount(void) {
    char line[64];
    const long long atMark = atomic_load(&countAtMark);
    const int len = snprintf(
        line, sizeof line, "%lld\n",
        atMark >= 0 ? atMark : (long long)atomic_load_explicit(&count, memory_order_relaxed));
    const char* path = getenv("TW_MALLOC_COUNT_FILE");
    const int fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : 2;
    if (fd < 0 || len <= 0) return;
    ssize_t ignored = write(fd, line, (size_t)len);
    (void)ignored;
    if (path) close(fd);
}
