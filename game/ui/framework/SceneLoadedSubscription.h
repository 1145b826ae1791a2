#pragma once
#include <functional>

#include "engine/core/Scene.h"

namespace UI {

// A scene-loaded listener that is removed when it goes out of scope, so a manager can subscribe
// on enable and unsubscribe on disable without keeping the token and a flag in step by hand.
class SceneLoadedSubscription {
public:
    SceneLoadedSubscription() = default;
    SceneLoadedSubscription(const SceneLoadedSubscription&) = delete;
    SceneLoadedSubscription& operator=(const SceneLoadedSubscription&) = delete;
    ~SceneLoadedSubscription() { Unsubscribe(); }

    bool active() const { return active_; }

    // Does nothing when already subscribed.
    void Subscribe(std::function<void(tw::Scene&)> listener) {
        if (active_) return;
        token_ = tw::SceneManager::AddSceneLoaded(std::move(listener));
        active_ = true;
    }
    void Unsubscribe() {
        if (!active_) return;
        tw::SceneManager::RemoveSceneLoaded(token_);
        active_ = false;
    }

private:
    int token_ = 0;
    bool active_ = false;
};

}  // namespace UI
