#include "game/progression/StartGameBar.h"

#include "engine/core/Tween.h"
#include "game/data/DataGameManager.h"

void StartGameBar::SetRunDoTween(float value) {
    curValue = value;
    view.Show(value);
}

void StartGameBar::Start() {
    LoadSceneMain();
}

void StartGameBar::LoadSceneMain() {
    async = tw::SceneManager::LoadSceneAsync(toSceneName);
    async->allowSceneActivation = false;
    StartRoutine(LoadingRoutine());
}

tw::Routine StartGameBar::LoadingRoutine() {
    view.SetFill(0);
    curValue = 0;
    tw::Tweens::To(
        tw::Ref<tw::Object>(this), [this] { return RunDoTween(); },
        [this](float v) { SetRunDoTween(v); }, 1.f, kFillSeconds);
    co_await tw::WaitForSeconds{kHoldSeconds};
    DataGameManager& data = DataGameManager::Instance();
    // successCount reaching 9 is not enough on its own: a chapter counts when it downloads, even
    // if its text turns out bad; loadFinished() holds once every table is in place.
    if (data.loadServer) co_await tw::WaitUntil{[&data] { return data.loadFinished(); }};
    async->allowSceneActivation = true;
}
