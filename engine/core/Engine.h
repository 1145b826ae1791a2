#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FrameTime.h"
#include "engine/core/InputState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSet.h"
#include "engine/core/SystemSet.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/TweenList.h"

namespace tw {

// The running game: scenes, the frame loop and every per-frame service. One exists at a time.
// Game code reaches its parts through the core's free functions (SceneManager, Resources, Input,
// Time, Tweens, Destroy); the parts themselves are the engine's own.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current() { return current_; }

    // One frame, phases 1-9.
    void Frame();

    // One system per type, found by the type it was added as. Adding a second of a type throws
    // std::logic_error: remove the first to replace it (tests swap the default null
    // presentation for an offscreen one).
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        return systems_.Add(std::move(system));
    }
    template <class T>
    T* GetSystem() const {
        return systems_.Find<T>();
    }
    template <class T>
    bool RemoveSystem() {
        return systems_.Remove<T>();
    }

    Clock& clock() { return *clock_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A fingerprint of the simulation's state now (the physics worlds' bodies): two runs of the
    // same recording agree on it frame by frame, on every build of the same sources.
    uint64_t SimulationHash() const { return systems_.StateHash(); }

    // Delivered to every live component that overrides the hook.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Routines still running.
    size_t routineCount() const { return routines_.count(); }

private:
    friend class EngineParts;

    void RunFixedSteps();
    // Live components of the loaded scenes that override the hook.
    static std::vector<Ref<Component>> LiveWithHook(uint32_t hook);

    static Engine* current_;
    std::unique_ptr<Clock> clock_;
    MainThreadQueue mainThread_;
    bool quitRequested_ = false;
    // Declared in the order they lean on each other: each part is built after what it uses.
    SystemSet systems_;
    FrameTime time_;
    InputState input_;
    RoutineScheduler routines_{time_};
    Lifecycle lifecycle_{routines_};
    DestroyQueue destroys_{lifecycle_};
    SceneSet scenes_{lifecycle_, destroys_, systems_};
    TweenList tweens_;
    TemplateRegistry templates_;
};

}  // namespace tw
