#pragma once
#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

namespace tw {

class GameObject;
struct TweenState;
struct RoutineRecord;

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int64_t frameCount = 0;
    double accumulator = 0;
    double lastClock = -1;
    bool inFixedStep = false;
};

// The running game: scenes, the frame loop and every per-frame service. One exists at a time.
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

    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Replacing a backend (tests swap the default null presentation for an offscreen one).
    template <class T>
    bool RemoveSystem() {
        for (auto it = systems_.begin(); it != systems_.end(); ++it)
            if (dynamic_cast<T*>(it->get())) {
                systems_.erase(it);
                return true;
            }
        return false;
    }

    Clock& clock() { return *clock_; }
    TimeState& timeState() { return time_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Delivered to every live component that overrides the hook.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    size_t routineCount() const;

    // Engine internals below: used by the core's own free functions (SceneManager, Resources,
    // Input, Tweens, Destroy). Game code uses those functions, not these members.
    void DestroyObject(Object& target, float delay);
    void MakePersistent(GameObject& root);

    // --- lifecycle ---
    void Wake(GameObject& root);  // Awake pass then OnEnable pass over the active subtree
    void AwakePass(GameObject& g);
    void EnablePass(GameObject& g);
    void DisableSubtree(GameObject& g);
    void ComponentAwake(Component& c);
    void ComponentEnable(Component& c);
    void ComponentDisable(Component& c, bool stopRoutines);
    void Register(Component& c);
    void Unregister(Component& c);
    void DestroyNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    // Marks the subtree destroy-pending and tearing down before any of its hooks run, so a hook
    // cannot wake, re-enable or start routines on anything in it.
    void MarkTearingDown(GameObject& g);
    void TearDown(GameObject& g);  // OnDisable and OnDestroy, children first
    // A component being freed: out of the frame lists, its routines ended.
    void Forget(Component& c);
    void CountDownDelayedDestroys();
    // Runs the queued destroys; also after a scene unload, so it must not count time.
    void ProcessDestroys();
    void ProcessSceneChange();
    void UnloadScene(Scene& s);
    Scene& BuildScene(const std::string& name);
    Scene* TargetSceneForCreate();

    // --- phases ---
    void AdvanceTime();
    void RunStarts();
    void RunFixedSteps();
    void RunList(int list);
    void ResumeRoutines();
    void AdvanceTweens();
    void CompactLists();

    // --- routines ---
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle h);
    void StopRoutinesOf(Component& owner);
    bool StepRecord(RoutineRecord& r);
    bool WaitSatisfied(const Routine::promise_type& p) const;
    void FinishRecord(RoutineRecord& r);

    static Engine* current_;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    MainThreadQueue mainThread_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    bool quitRequested_ = false;

    // Per-hook lists of live components, in registration order; holes are compacted after a phase.
    std::array<std::vector<Component*>, 3> lists_;
    std::array<bool, 3> listDirty_{};
    std::vector<Ref<Component>> startQueue_;

    struct PendingDestroy {
        Ref<Object> target;
        double remaining;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroys_;

    // Scenes
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    int nextSceneHandle_ = 1;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::string pendingScene_;
    struct PendingAsync {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingAsync> asyncLoads_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
    int nextListenerToken_ = 1;

    // Routines in start order.
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    uint64_t nextRoutineId_ = 1;

    // Tweens in creation order.
    std::vector<std::shared_ptr<TweenState>> tweens_;

    // Roots of templates being built.
    std::vector<std::unique_ptr<GameObject>> detached_;
    void CleanupRoutines();

    // Templates by path.
    std::unordered_map<std::string, Template> templates_;

    // Input
    struct InputState {
        std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{};
        std::vector<std::pair<KeyCode, bool>> pendingKeys;
        std::vector<PointerEvent> pendingPointers, pointers;
        Vec2 mouse;
    } input_;
};

}  // namespace tw
