/*
 * Builds the tree of game objects, moves them between owners and keeps scene, active state and
 * components in step. An object is normally held by a unique_ptr in its parent's children_, a
 * scene's roots_ or the detached template roots, while parent_ and scene_ are plain back pointers
 * that tell OwnerList which. Links and flags are updated first and Lifecycle is called after,
 * because its hooks run component code that may look at the tree. The searches at the end skip
 * inactive subtrees.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/EngineParts.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneSet.h"
#include "engine/core/TemplateRegistry.h"

namespace tw {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : name_(std::move(name)) {
    transform->gameObject_ = this;
    // Counts as already awake, so Lifecycle::ComponentAwake skips the transform while EnablePass,
    // which asks for awoken_, can still enable it.
    transform->awoken_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go while this object's components still exist; the loop below then frees from the
    // back, so the transform at index 0 goes last.
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

GameObject& GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                            Transform* parent) {
    std::unique_ptr<GameObject> g(new GameObject(std::move(name), std::move(transform)));
    GameObject& ref = *g;
    if (parent) {
        GameObject& p = parent->gameObject();
        g->parent_ = &p;
        g->scene_ = p.scene_;
        g->activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.push_back(std::move(g));
        // Born under an object being destroyed: it goes with it and never wakes.
        if (p.IsTearingDown()) EngineParts::lifecycle().MarkTearingDown(ref);
    } else {
        Scene& s = EngineParts::scenes().TargetForCreate();
        g->scene_ = &s;
        s.roots_.push_back(std::move(g));
    }
    return ref;
}

GameObject& GameObject::CreateDetached(std::string name) {
    std::unique_ptr<GameObject> g(new GameObject(std::move(name), std::make_unique<Transform>()));
    GameObject& ref = *g;
    EngineParts::templates().detachedRoots().push_back(std::move(g));
    return ref;
}

std::vector<std::unique_ptr<GameObject>>* GameObject::OwnerList() const {
    if (parent_) return &parent_->children_;
    if (scene_) return &scene_->roots_;
    return &EngineParts::templates().detachedRoots();
}

std::unique_ptr<GameObject> GameObject::TakeFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list = OwnerList();
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    return owned;
}

void GameObject::AttachDetached(GameObject& root, Transform* parent, bool wake) {
    if (root.parent_ || root.scene_) return;  // only a detached root
    std::unique_ptr<GameObject> owned = root.TakeFromOwner();
    if (!owned) return;
    if (parent) {
        GameObject& p = parent->gameObject();
        owned->parent_ = &p;
        owned->SetSceneRecursive(p.scene_);
        p.children_.push_back(std::move(owned));
    } else {
        Scene& s = EngineParts::scenes().TargetForCreate();
        owned->SetSceneRecursive(&s);
        s.roots_.push_back(std::move(owned));
    }
    // The flag was worked out without a parent, so under an inactive parent it must turn false
    // before Wake reads it.
    root.RefreshActiveInHierarchy();
    Lifecycle& life = EngineParts::lifecycle();
    // Marked before Wake, so ComponentAwake and ComponentEnable turn the subtree away.
    if (parent && parent->gameObject().IsTearingDown()) life.MarkTearingDown(root);
    if (wake) life.Wake(root);
}

bool GameObject::IsLive() const {
    // A template has no scene, and a scene still being built holds back its hooks, so neither
    // counts as live.
    return scene_ && !scene_->building_;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_)
        c->SetSceneRecursive(s);
}

void GameObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& c : children_)
        c->RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    // By index, since an override that adds a component could reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Hooks run only when the effective state flips. Under an inactive parent, SetActive(true)
    // turns activeSelf_ on but activeInHierarchy_ stays false, so nothing wakes until the parent
    // does.
    if (!IsLive() || was == activeInHierarchy_) return;
    Lifecycle& life = EngineParts::lifecycle();
    if (was)
        life.DisableSubtree(*this);
    else
        life.Wake(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks) {
    Component& ref = *c;
    c->gameObject_ = this;
    c->hooks_ = hooks;
    components_.push_back(std::move(c));
    if (IsTearingDown()) {
        EngineParts::lifecycle().MarkTearingDown(*this);  // added during its teardown: never wakes
        return;
    }
    // The component stays unawoken here, and a later Lifecycle::Wake picks it up.
    if (!IsLive() || !activeInHierarchy_) return;
    Lifecycle& life = EngineParts::lifecycle();
    // Awake may destroy the new component, so the Ref is checked before enabling.
    Ref<Component> keep(ref);
    life.ComponentAwake(ref);
    if (keep) life.ComponentEnable(ref);
}

void GameObject::SendCollisionEnter(const Collision2D& collision) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The hook bit saves a virtual call on components without the hook; live_ is read on each
        // turn because an earlier receiver may have disabled this one.
        if ((c->hooks_ & kHookCollision) && c->live_) c->OnCollisionEnter2D(collision);
    }
}

void GameObject::SendTriggerEnter(Collider2D& other) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if ((c->hooks_ & kHookTrigger) && c->live_) c->OnTriggerEnter2D(other);
    }
}

namespace {
// Depth first through the loaded scenes' active objects, roots in scene order.
template <typename Match>
GameObject* FindIn(GameObject& g, const Match& match) {
    if (!g.activeInHierarchy()) return nullptr;
    if (match(g)) return &g;
    for (auto& c : g.children())
        if (GameObject* found = FindIn(*c, match)) return found;
    return nullptr;
}

// A plain recursive walk, not a std::function: finding runs every frame in places, and the
// walker's captures would not fit a function's own storage.
template <typename Match>
GameObject* FindFirstActive(const Match& match) {
    GameObject* found = nullptr;
    ForEachLoadedRoot([&](GameObject& root) {
        found = FindIn(root, match);
        // True asks for the next root. The result is overwritten on each call, so keeping a hit
        // relies on the walk ending at false.
        return found == nullptr;
    });
    return found;
}
}  // namespace

GameObject* FindWithTag(std::string_view tag) {
    return FindFirstActive([tag](const GameObject& g) { return g.CompareTag(tag); });
}

GameObject* FindGameObject(std::string_view name) {
    return FindFirstActive([name](const GameObject& g) { return g.name() == name; });
}

}  // namespace tw
