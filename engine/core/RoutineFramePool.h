#pragma once
#include <cstddef>

namespace tw {

// Where routine coroutines keep their frames. A finished routine's frame goes back to a free
// list of its size, so effects and timers started every few frames stop allocating. Routines
// live on the main thread, and so does this pool. Frames above the largest size class, and those
// beyond a free list's cap, come from and go back to the heap.
namespace RoutineFramePool {
void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;
// Tops every size class of frames up to `maxSize` bytes up to `perClass` spare frames, so that
// routines started in the middle of play (a knock-out's timers and effects) find frames waiting.
void Reserve(std::size_t maxSize, int perClass);
// Frames waiting for reuse, all classes together (for tests and benchmarks).
std::size_t spareCount();
}  // namespace RoutineFramePool

}  // namespace tw
