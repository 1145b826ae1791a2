#pragma once
#include "engine/core/Engine.h"

namespace tw {

// The running engine's parts, for the core's own code: the object model, the scene manager,
// templates, input, time and tweens. Game code uses those free functions, not this.
class EngineParts {
public:
    static bool running() { return Engine::current_ != nullptr; }
    static FrameTime& time() { return Engine::Get().time_; }
    static InputState& input() { return Engine::Get().input_; }
    static Lifecycle& lifecycle() { return Engine::Get().lifecycle_; }
    static RoutineScheduler& routines() { return Engine::Get().routines_; }
    static DestroyQueue& destroys() { return Engine::Get().destroys_; }
    static SceneSet& scenes() { return Engine::Get().scenes_; }
    static TweenList& tweens() { return Engine::Get().tweens_; }
    static TemplateRegistry& templates() { return Engine::Get().templates_; }
};

}  // namespace tw
