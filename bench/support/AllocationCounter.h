#pragma once
// Every heap allocation of a benchmark program, counted: malloc, calloc, realloc, aligned_alloc,
// posix_memalign, memalign and valloc are defined in the benchmark binary itself (glibc lets a
// program replace them, and every library it loads then calls the program's), so SQLite,
// FreeType, SDL and the C library's own strdup are seen as well as C++ `new`, which calls malloc.
// Under AddressSanitizer, which owns malloc, only `new` is counted.
#include <cstdint>

namespace AllocationCounter {

// Allocations made by the whole process since it started.
int64_t Count();

// With tracing on, each allocation's call stack is noted; PrintSites lists them, most frequent
// first, on stderr. TW_ALLOC_TRACE=1 is the usual switch (see TracingRequested).
bool TracingRequested();
void SetTracing(bool on);
void PrintSites();
// Checkpoint notes the sites so far; Rollback forgets what was noted since (a benchmark that
// learns only after a frame whether it wants that frame's stacks).
void Checkpoint();
void Rollback();

// True when malloc itself is counted, false when only `new` is (sanitizer builds).
bool CountsMalloc();

}  // namespace AllocationCounter
