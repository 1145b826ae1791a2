#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tw {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new root object in the active scene (or in the scene being built).
    template <class TTransform = Transform>
    static GameObject& Create(std::string name, Transform* parent = nullptr) {
        return CreateWithTransform(std::move(name), std::make_unique<TTransform>(), parent);
    }
    static GameObject& CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                           Transform* parent);
    template <class TTransform = Transform>
    GameObject& CreateChild(std::string childName) {
        return CreateWithTransform(std::move(childName), std::make_unique<TTransform>(),
                                   transform_);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Room for `count` children, made now rather than when they are parented here (a hand that
    // takes a weapon in the middle of a match).
    void ReserveChildren(size_t count) { children_.reserve(count); }

    // On a live, active object the component wakes (Awake, OnEnable) before this returns;
    // otherwise it waits for the object's activation.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), HookMaskOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (its contents replaced): a kept list stays allocation-free.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The trait bits of all its components together: walks that look for a kind of component
    // skip an object at once when its bit is missing.
    uint8_t componentTraits() const {
        uint8_t traits = 0;
        for (const auto& c : components_)
            traits |= c->traits();
        return traits;
    }

    // Delivered by the physics layer after a step.
    void SendCollisionEnter(const Collision2D& collision);
    void SendTriggerEnter(Collider2D& other);

private:
    friend class Lifecycle;
    friend class DestroyQueue;
    friend class SceneSet;
    friend class Transform;
    friend class Scene;
    friend class Behaviour;
    friend class TemplateRegistry;
    GameObject(std::string name, std::unique_ptr<Transform> transform);

    // Templates are built on a root that belongs to no scene, then attached.
    static GameObject& CreateDetached(std::string name);
    static void AttachDetached(GameObject& root, Transform* parent, bool wake = true);

    void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks);
    // The list that owns this object: its parent's children, else its scene's roots, else the
    // engine's detached template roots.
    std::vector<std::unique_ptr<GameObject>>* OwnerList() const;
    // Takes this object out of that list; null when the list does not hold it.
    std::unique_ptr<GameObject> TakeFromOwner();
    void SetSceneRecursive(Scene* s);
    void RefreshActiveInHierarchy();
    bool IsLive() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;  // owned by components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Scene* scene_ = nullptr;  // null while a template is being built
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Marks an object or component for destruction at the end of the frame (or after `delay` seconds
// of scaled time). Refs read empty from then on.
void Destroy(Object& target, float delay = 0);
void Destroy(const Ref<GameObject>& target, float delay = 0);
// Keeps a root object (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject& root);

// First active component of type T in every loaded scene.
template <class T>
T* FindObjectOfType();
GameObject* FindWithTag(std::string_view tag);
GameObject* FindGameObject(std::string_view name);  // active objects, any depth

}  // namespace tw

#include "engine/core/Scene.h"

namespace tw {
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    ForEachLoadedRoot([&](GameObject& root) {
        if (!found) found = root.GetComponentInChildren<T>(false);
        return found == nullptr;
    });
    return found;
}
}  // namespace tw
