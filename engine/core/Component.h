#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Collision2D.h"
#include "engine/core/Object.h"

namespace tw {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Which per-frame hooks a class overrides; the loop only visits components that have them.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookCollision = 1u << 3,
    kHookTrigger = 1u << 4,
    kHookPause = 1u << 5,
    kHookFocus = 1u << 6,
    kHookStart = 1u << 7,
};

// Kinds a module marks its components with, so per-frame walks (drawing) can pick them out
// without a dynamic_cast on every component of every object.
enum ComponentTrait : uint8_t {
    kTraitDrawable = 1u << 0,
    kTraitCanvas = 1u << 1,
    kTraitGraphic = 1u << 2,
    kTraitCanvasGroup = 1u << 3,
};

class Component : public Object {
public:
    // Leaves the frame lists and ends its routines if a teardown did not.
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Lifecycle hooks; all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    // Engine-side notifications for components that mirror state elsewhere (physics, UI).
    virtual void OnLayerChanged() {}
    virtual void OnTransformParentChanged() {}

    // Routines belong to this component: they end when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    bool isEnabledState() const { return enabled_; }
    uint8_t traits() const { return traits_; }
    // True between OnEnable and OnDisable.
    bool isLive() const { return live_; }

protected:
    Component() = default;
    explicit Component(uint8_t traits) : traits_(traits) {}
    bool enabled_ = true;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class DestroyQueue;
    GameObject* gameObject_ = nullptr;
    uint32_t hooks_ = 0;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int listIndex_[3] = {-1, -1, -1};  // update, fixed update, late update
    int routineCount_ = 0;
    uint8_t traits_ = 0;
};

// A component that can be switched off on its own.
class Behaviour : public Component {
public:
    Behaviour() = default;
    bool enabled() const { return enabled_; }
    // Disabling runs OnDisable but lets the behaviour's routines go on.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

protected:
    explicit Behaviour(uint8_t traits) : Component(traits) {}
};

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
        m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>)
        m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D),
                                  decltype(&Component::OnCollisionEnter2D)>)
        m |= kHookCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D),
                                  decltype(&Component::OnTriggerEnter2D)>)
        m |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause),
                                  decltype(&Component::OnApplicationPause)>)
        m |= kHookPause;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus),
                                  decltype(&Component::OnApplicationFocus)>)
        m |= kHookFocus;
    return m;
}

}  // namespace tw
