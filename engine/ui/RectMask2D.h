#pragma once
#include "engine/core/Component.h"

namespace tw {

// Clips what its subtree draws (and where it takes pointer rays) to its rectangle, on screen.
// Works for unrotated rectangles; clipping happens on the CPU so batches stay whole.
class RectMask2D : public Behaviour {};

}  // namespace tw
