#include "engine/core/DestroyQueue.h"

#include <algorithm>

#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace tw {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

DestroyQueue::DestroyQueue(Lifecycle& lifecycle) : lifecycle_(lifecycle) {
    // A knock-out's fighter and its effects, destroyed now or later, without growing a list.
    queue_.reserve(64);
    delayed_.reserve(64);
    { batches_.Take()->reserve(64); }
}

void DestroyQueue::Mark(Object& target, float delay) {
    if (delay > 0) {
        // Not flagged as pending yet, so a later Destroy without a delay still gets through and
        // ends the target sooner.
        delayed_.push_back({Ref<Object>(target), static_cast<double>(delay)});
        return;
    }
    if (target.destroyPending_) return;
    target.destroyPending_ = true;
    queue_.emplace_back(target);
}

void DestroyQueue::CountDown(float deltaTime) {
    if (delayed_.empty()) return;
    // In place, in order: the ones still waiting move up.
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        Delayed& d = delayed_[i];
        d.remaining -= deltaTime;
        if (!d.target) continue;
        if (d.remaining <= kTimeEpsilon) {
            d.target->destroyPending_ = true;
            queue_.push_back(d.target);
        } else {
            delayed_[kept++] = d;
        }
    }
    delayed_.resize(kept);
}

void DestroyQueue::Process() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!queue_.empty()) {
        auto batch = batches_.Take();
        batch->swap(queue_);
        for (auto& ref : *batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

void DestroyQueue::DestroyNow(GameObject& g) {
    Ref<GameObject> ref(g);
    lifecycle_.MarkTearingDown(g);
    lifecycle_.TearDown(g);
    // Checked through the ref because the teardown may already have freed g.
    if (!ref) return;
    // Free the object: taken from its owner, it goes with its subtree.
    g.TakeFromOwner().reset();
}

void DestroyQueue::DestroyComponentNow(Component& c) {
    GameObject& g = *c.gameObject_;
    if (&c == g.transform_) return;  // the transform goes with its object only
    c.destroyPending_ = c.tearingDown_ = true;
    lifecycle_.ComponentDisable(c, true);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    // Looked up only after the hooks, which may have changed the component list. Erasing the entry
    // frees c.
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void Destroy(Object& target, float delay) {
    EngineParts::destroys().Mark(target, delay);
}

void Destroy(const Ref<GameObject>& target, float delay) {
    if (GameObject* g = target.Get()) Destroy(*g, delay);
}

}  // namespace tw
