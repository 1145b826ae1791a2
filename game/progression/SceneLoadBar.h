#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/progression/ProgressBarView.h"

// What both loading bars share (the start-up one and "LoadingScene"'s): the next scene loads in
// the background with its activation held back while the bar fills from empty to full, a tween
// of the bar's own that ends with it. Each bar decides when to let the scene in.
class SceneLoadBar : public tw::Behaviour {
public:
    std::shared_ptr<tw::AsyncOperation> async;
    ProgressBarView view;  // imgLoadingBar and percentText
    float curValue = 0;

    float RunDoTween() const { return curValue; }
    void SetRunDoTween(float value);

protected:
    // Starts loading `scene` held back, and the fill over `fillSeconds`.
    void BeginLoad(const std::string& scene, float fillSeconds);
};
