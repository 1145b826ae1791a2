/*
 * Drives component hooks from three frame lists and a queue of pending Starts. Enabling a
 * component makes it live and registers it for the hooks in its mask; disabling leaves a null hole
 * in each list, so indices stay valid while a list is running, and the holes are closed
 * afterwards. State flags are set before the matching hook is called, so a hook that calls back in
 * here finds the change already made and does not run twice.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace tw {

namespace {
constexpr uint32_t kListBits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
}  // namespace

namespace {
// Room for a busy scene's components from the start: a fighter coming in mid-match registers
// dozens at once, and a list growing then would allocate in the middle of play.
constexpr size_t kListRoom = 1024;
constexpr size_t kStartRoom = 256;
}  // namespace

Lifecycle::Lifecycle(RoutineScheduler& routines) : routines_(routines) {
    for (auto& l : lists_)
        l.reserve(kListRoom);
    startQueue_.reserve(kStartRoom);
    startBatch_.reserve(kStartRoom);
}

// ---------------------------------------------------------------------------------------------
// Frame lists

void Lifecycle::RunStarts() {
    if (startQueue_.empty()) return;
    // Components enabled by a Start wait in startQueue_ (the old batch's buffer) for the next
    // frame; both buffers keep their room.
    startBatch_.clear();
    // The swap also keeps the loop below safe: a Start that enables components appends to the
    // other vector, not the one being iterated.
    startBatch_.swap(startQueue_);
    for (auto& ref : startBatch_) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even when the component is skipped below, so one disabled before its Start can
        // be queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }
    startBatch_.clear();
}

void Lifecycle::RunList(List list) {
    // Up to the length at the start: components enabled meanwhile wait for the next frame.
    auto& l = lists_[list];
    // Indexing rather than iterators matters here, since a hook that enables a component may
    // reallocate the list.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c) continue;
        switch (list) {
            case kUpdate:
                c->Update();
                break;
            case kFixedUpdate:
                c->FixedUpdate();
                break;
            case kLateUpdate:
                c->LateUpdate();
                break;
        }
    }
    CompactLists();
}

// Checks all three lists, because a hook run from one may have disabled components held in the
// others. Order is kept and the stored indices follow: [A, null, C] becomes [A, C], with C's index
// going from 2 to 1.
void Lifecycle::CompactLists() {
    for (int list = 0; list < 3; ++list) {
        if (!listDirty_[list]) continue;
        auto& l = lists_[list];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[w] = l[r];
            l[w]->listIndex_[list] = static_cast<int>(w);
            ++w;
        }
        l.resize(w);
        listDirty_[list] = false;
    }
}

void Lifecycle::Register(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (!(c.hooks_ & kListBits[list]) || c.listIndex_[list] >= 0) continue;
        c.listIndex_[list] = static_cast<int>(lists_[list].size());
        lists_[list].push_back(&c);
    }
    // A component disabled and enabled again while still queued keeps its one entry, and one that
    // has started is not queued again.
    if ((c.hooks_ & kHookStart) && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void Lifecycle::Unregister(Component& c) {
    for (int list = 0; list < 3; ++list) {
        int idx = c.listIndex_[list];
        if (idx < 0) continue;
        lists_[list][static_cast<size_t>(idx)] = nullptr;
        c.listIndex_[list] = -1;
        listDirty_[list] = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Waking and sleeping

void Lifecycle::ComponentAwake(Component& c) {
    if (c.awoken_ || c.IsTearingDown()) return;
    c.awoken_ = true;
    c.Awake();
}

void Lifecycle::ComponentEnable(Component& c) {
    if (c.live_ || !c.enabled_ || c.IsDestroyPending() || c.IsTearingDown()) return;
    if (!c.gameObject_->activeInHierarchy_) return;
    c.live_ = true;
    Register(c);
    c.OnEnable();
}

void Lifecycle::ComponentDisable(Component& c, bool stopRoutines) {
    // Comes before the live check, so routines are stopped even on a component that is already
    // disabled.
    if (stopRoutines) routines_.StopAllOf(c);
    if (!c.live_) return;
    c.live_ = false;
    Unregister(c);
    c.OnDisable();
}

void Lifecycle::AwakePass(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    // Index loops: a hook may add components or children; new ones are visited too.
    for (size_t i = 0; i < g.components_.size(); ++i)
        ComponentAwake(*g.components_[i]);
    for (size_t i = 0; i < g.children_.size(); ++i)
        AwakePass(*g.children_[i]);
}

void Lifecycle::EnablePass(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        // A component added by an OnEnable hook may not have had its Awake yet; it is passed over
        // so that OnEnable never comes first in this pass.
        if (c.awoken_) ComponentEnable(c);
    }
    for (size_t i = 0; i < g.children_.size(); ++i)
        EnablePass(*g.children_[i]);
}

void Lifecycle::Wake(GameObject& root) {
    if (!root.IsLive()) return;
    // An Awake hook may destroy the root, so the Ref is asked again before the second pass touches
    // it.
    Ref<GameObject> keep(root);
    AwakePass(root);
    if (keep) EnablePass(root);
}

void Lifecycle::DisableSubtree(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i)
        ComponentDisable(*g.components_[i], true);
    for (size_t i = 0; i < g.children_.size(); ++i)
        DisableSubtree(*g.children_[i]);
}

// ---------------------------------------------------------------------------------------------
// The way out

void Lifecycle::MarkTearingDown(GameObject& g) {
    g.destroyPending_ = g.tearingDown_ = true;
    for (auto& c : g.components_)
        c->destroyPending_ = c->tearingDown_ = true;
    for (auto& ch : g.children_)
        MarkTearingDown(*ch);
}

// Calls no hooks. The frame lists hold raw pointers, so this has to happen before the memory goes;
// a waiting Start entry is a Ref and simply reads empty later.
void Lifecycle::Forget(Component& c) {
    Unregister(c);
    routines_.StopAllOf(c);
}

void Lifecycle::TearDown(GameObject& g) {
    // Children first, as the object model promises.
    for (size_t i = g.children_.size(); i-- > 0;)
        TearDown(*g.children_[i]);
    for (size_t i = g.components_.size(); i-- > 0;) {
        Component& c = *g.components_[i];
        ComponentDisable(c, true);
        // OnDestroy pairs with Awake: a component that never awoke gets none, and clearing the
        // flag first keeps a second teardown from repeating it.
        if (c.awoken_) {
            c.awoken_ = false;
            c.OnDestroy();
        }
    }
}

}  // namespace tw
