#include "game/progression/LoadingBar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Tween.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupManager.h"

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
    if (toSceneName == UI::PopupManager::kMatchSceneName) StartRoutine(PrepareMatchPopup());
}

tw::Routine LoadingBar::PrepareMatchPopup() {
    co_await tw::NextFrame{};
    const bool tryOut = DataGameManager::Instance().RuntimeData().IsTryGame;
    UI::PopupManager::Instance().Prepare(tryOut ? UI::PopupManager::labels::UnlockHeroPopup
                                                : UI::PopupManager::labels::EndGamePopup);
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
