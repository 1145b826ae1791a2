#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/DateTime.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/DeviceClockSystem.h"
#include "game/core/TypeName.h"

// Base of a single service that keeps its own running clock (T is the derived class).
//
// Now starts at the device's local time when Initialize runs and moves on by the real frame time
// on every Tick, so it runs on while the game is paused at time scale 0 and ignores slow motion.
// When the app comes back from the background the clock is read from the device again, so the
// time spent away counts in full. The derived class calls Tick once per frame.
//
// Unlike Singleton, a copy placed in a scene only survives scene loads when isSingleton is set; a
// later copy is removed at creation and nothing else happens.
template <class T>
class TimeCore : public tw::Behaviour {
public:
    // Setting of the component: keep its object across scene loads.
    bool isSingleton = false;

    static T& Instance() {
        if (T* registered = Registered()) return *registered;
        if (T* found = FindLive()) {
            instance = tw::Ref<T>(found);
            return *found;
        }
        // Made on demand: lives, out of every scene's way, for the rest of the run.
        tw::GameObject& go = tw::GameObject::Create(TypeName(typeid(T)));
        tw::DontDestroyOnLoad(go);
        T& created = go.AddComponent<T>();
        if (!Registered()) instance = tw::Ref<T>(created);
        return created;
    }

    static T* InstanceIfExists() { return Registered(); }

    // The running clock; the default date-time until Initialize has run.
    const tw::DateTime& Now() const { return now; }
    bool IsInitialized() const { return isInitialized; }

    virtual void Initialize() {
        now = DeviceClockSystem::Current().Now();
        isInitialized = true;
    }

    // Re-reads the device clock.
    void Refesh() { now = DeviceClockSystem::Current().Now(); }

    // The creation handler.
    void Awake() override {
        if (isSingleton) {
            tw::GameObject* root = &gameObject();
            while (root->parent())
                root = root->parent();
            tw::DontDestroyOnLoad(*root);
        }
        T* registered = Registered();
        if (registered && registered != this) {
            tw::Destroy(gameObject());
            return;
        }
        instance = tw::Ref<T>(static_cast<T*>(this));
    }

    virtual void Tick() {
        if (!isInitialized) return;
        now = now.AddSeconds(tw::Time::unscaledDeltaTime());
    }

    void OnApplicationPause(bool pauseStatus) override {
        if (!pauseStatus) Refesh();
    }

protected:
    TimeCore() = default;

    tw::DateTime now;
    bool isInitialized = false;

private:
    static T* Registered() {
        T* t = instance.Get();
        return t && !IsBeingDestroyed(*t) ? t : nullptr;
    }

    static T* FindLive() { return FindLiveComponent<T>(); }

    static inline tw::Ref<T> instance;
};
