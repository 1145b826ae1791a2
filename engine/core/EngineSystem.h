#pragma once
#include <cstdint>

namespace tw {

class Scene;

// A subsystem the frame loop drives (physics, rendering, input backends, the store). Hooks run in
// the frame's phases; see Engine::Frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}             // phase 1: platform events
    virtual void AfterInput() {}             // phase 1, once this frame's input is settled
    virtual void FixedStep(float /*dt*/) {}  // phase 3, after FixedUpdate
    virtual void Render() {}                 // phase 8
    virtual void EndFrame() {}               // phase 9, after destroys and scene changes
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Mixes what the system holds of the simulation's state into `hash` (see
    // Engine::SimulationHash); systems that hold none leave it.
    virtual void HashState(uint64_t& /*hash*/) const {}
};

}  // namespace tw
