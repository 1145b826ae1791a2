#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {
class GameObject;
struct Template;
}  // namespace tw

// Instances of templates built ahead and kept switched off, so that bringing one in later costs
// only its waking: the enemies still to come in a one-at-a-time match, and their weapons. Nothing
// in a kept instance wakes before it is taken, so its bodies, colliders and joints are made when
// it comes in, in the order a new instance would make them.
class SpawnReserve {
public:
    // Builds one instance of `t`, switched off, and returns it.
    tw::GameObject& Prepare(const tw::Template& t);
    // A kept instance of `t` placed at the pose, last among the scene's roots (where a new one
    // would be) and switched on; a new instance when none is kept.
    tw::GameObject& Take(const tw::Template& t, tw::Vec2 position, float rotation);
    // Kept instances not taken yet (those a scene change destroyed not counted).
    int count() const;

private:
    struct Kept {
        std::string path;
        tw::Ref<tw::GameObject> object;
    };
    std::vector<Kept> kept_;
};
