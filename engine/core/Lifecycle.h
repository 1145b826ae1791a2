#pragma once
#include <array>
#include <vector>

#include "engine/core/Object.h"

namespace tw {

class Component;
class GameObject;
class RoutineScheduler;

// Which hooks run when: Awake and OnEnable on activation, Start before the first Update, the
// per-frame lists of live components, and OnDisable and OnDestroy on the way out.
class Lifecycle {
public:
    enum List { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };

    explicit Lifecycle(RoutineScheduler& routines);
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Awake pass then OnEnable pass over the active subtree.
    void Wake(GameObject& root);
    void AwakePass(GameObject& g);
    void EnablePass(GameObject& g);
    void DisableSubtree(GameObject& g);
    void ComponentAwake(Component& c);
    void ComponentEnable(Component& c);
    void ComponentDisable(Component& c, bool stopRoutines);

    // Marks the subtree destroy-pending and tearing down before any of its hooks run, so a hook
    // cannot wake, re-enable or start routines on anything in it.
    void MarkTearingDown(GameObject& g);
    // OnDisable and OnDestroy, children first.
    void TearDown(GameObject& g);
    // A component being freed: out of the frame lists, its routines ended.
    void Forget(Component& c);

    // Phase 2.
    void RunStarts();
    // Phases 3 (inside each fixed step), 4 and 7.
    void RunList(List list);

private:
    void Register(Component& c);
    void Unregister(Component& c);
    void CompactLists();

    RoutineScheduler& routines_;
    // Per-hook lists of live components, in registration order; holes are compacted after a phase.
    std::array<std::vector<Component*>, 3> lists_;
    std::array<bool, 3> listDirty_{};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;  // the queue while its Starts run
};

}  // namespace tw
