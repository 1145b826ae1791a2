#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/TypeName.h"

// Base of the services of which exactly one lives for the whole run (T is the derived class).
//
// Instance() finds or makes the service; the first copy to be created registers itself, moves its
// root object into the persistent scene and runs OnAwake. A later copy (a scene loaded again that
// holds one) removes its own object and runs OnAwake once more on the registered instance, so a
// service can refresh what it holds per scene. The registered instance is never replaced while it
// exists; once destroyed, the next Instance() finds or makes another.
//
// A derived class with its own Awake calls Singleton<T>::Awake() first and stops when
// IsRegisteredInstance() is false: that copy is on its way out.
template <class T>
class Singleton : public tw::Behaviour {
public:
    static T& Instance() {
        if (T* registered = Registered()) return *registered;
        if (T* found = FindLive()) {
            instance_ = tw::Ref<T>(found);
            // Normally its own Awake finishes the set-up; one that woke already gets it now.
            Singleton& base = *found;
            if (base.awakeRan_ && !base.setUp_) base.SetUp();
            return *found;
        }
        tw::GameObject& go = tw::GameObject::Create(TypeName(typeid(T)));
        T& created = go.AddComponent<T>();
        // While a scene is being built the new component wakes with the scene, later.
        if (!Registered()) instance_ = tw::Ref<T>(created);
        return created;
    }

    // The registered instance when there is one; never creates.
    static T* InstanceIfExists() { return Registered(); }

    // The creation handler.
    void Awake() override {
        awakeRan_ = true;
        T* registered = Registered();
        if (!registered) {
            instance_ = tw::Ref<T>(static_cast<T*>(this));
            SetUp();
        } else if (registered != this) {
            tw::Destroy(gameObject());
            static_cast<Singleton*>(registered)->OnAwake();
        } else if (!setUp_) {
            // Registered by Instance() before this copy woke.
            SetUp();
        }
    }

    bool IsRegisteredInstance() const { return Registered() == this; }

protected:
    Singleton() = default;
    // One-time set-up of the service; runs again whenever a duplicate copy is created.
    virtual void OnAwake() {}

private:
    // A registered instance that is being destroyed counts as gone.
    static T* Registered() {
        T* t = instance_.Get();
        return t && !IsBeingDestroyed(*t) ? t : nullptr;
    }

    static T* FindLive() { return FindLiveComponent<T>(); }

    void SetUp() {
        setUp_ = true;
        tw::GameObject* root = &gameObject();
        while (root->parent())
            root = root->parent();
        tw::DontDestroyOnLoad(*root);
        OnAwake();
    }

    static inline tw::Ref<T> instance_;
    bool awakeRan_ = false;
    bool setUp_ = false;
};
