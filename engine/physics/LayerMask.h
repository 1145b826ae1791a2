#pragma once
#include <cstdint>

namespace tw {

// Box2D filters with 16 category bits, so the engine has 16 named layers.
inline constexpr int kMaxLayers = 16;
inline constexpr uint32_t kAllLayers = 0xFFFFu;

constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kMaxLayers ? (1u << layer) : 0u;
}

}  // namespace tw
