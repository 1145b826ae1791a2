/*
 * Moves one number, curValue, from 0 to 1 with a tween and redraws the bar at every step, while
 * the scene loads with its activation held back.
 */
#include "game/progression/SceneLoadBar.h"

#include "engine/core/Object.h"
#include "engine/core/Tween.h"

void SceneLoadBar::SetRunDoTween(float value) {
    curValue = value;
    view.Show(value);
}

void SceneLoadBar::BeginLoad(const std::string& scene, float fillSeconds) {
    async = tw::SceneManager::LoadSceneAsync(scene);
    async->allowSceneActivation = false;
    view.SetFill(0);
    curValue = 0;
    tw::Tweens::To(
        tw::Ref<tw::Object>(this), [this] { return RunDoTween(); },
        [this](float v) { SetRunDoTween(v); }, 1.f, fillSeconds);
}
