#include "game/progression/LoadingBar.h"

#include "engine/audio/AudioSource.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/services/AudioManager.h"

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
    BeginLoad(toSceneName, kFillSeconds);
    StartRoutine(LoadingRoutine());
}

tw::Routine LoadingBar::LoadingRoutine() {
    co_await tw::WaitForSeconds{kHoldSeconds};
    async->allowSceneActivation = true;
}
