#pragma once
#include <box2d/box2d.h>

#include "engine/core/Math.h"

// Engine vectors to and from Box2D's.
namespace tw {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace tw
