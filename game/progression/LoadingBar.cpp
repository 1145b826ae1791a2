#include "game/progression/LoadingBar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Tween.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/services/AudioManager.h"

void LoadingBar::SetRunDoTween(float value) {
    curValue = value;
    view.Show(value);
}

void LoadingBar::Awake() {
    PrepareMatchLineUp(DataGameManager::Instance());
}

void LoadingBar::Start() {
    LoadSceneMain();
    if (AudioManager* audio = AudioManager::InstanceIfExists()) {
        if (tw::AudioSource* music = audio->musicSource.Get()) music->Stop();
    }
}

void LoadingBar::LoadSceneMain() {
    async = tw::SceneManager::LoadSceneAsync(toSceneName);
    async->allowSceneActivation = false;
    StartRoutine(LoadingRoutine());
}

tw::Routine LoadingBar::LoadingRoutine() {
    view.SetFill(0);
    curValue = 0;
    tw::Tweens::To(
        tw::Ref<tw::Object>(this), [this] { return RunDoTween(); },
        [this](float v) { SetRunDoTween(v); }, 1.f, kFillSeconds);
    co_await tw::WaitForSeconds{kHoldSeconds};
    async->allowSceneActivation = true;
}
