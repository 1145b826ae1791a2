#include "game/progression/LoadingBar.h"

#include "engine/audio/AudioSource.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupManager.h"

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
    if (toSceneName == UI::PopupManager::kMatchSceneName) StartRoutine(PrepareMatchPopup());
}

tw::Routine LoadingBar::PrepareMatchPopup() {
    co_await tw::NextFrame{};
    const bool tryOut = DataGameManager::Instance().RuntimeData().IsTryGame;
    UI::PopupManager::Instance().Prepare(tryOut ? UI::PopupManager::labels::UnlockHeroPopup
                                                : UI::PopupManager::labels::EndGamePopup);
}

tw::Routine LoadingBar::LoadingRoutine() {
    co_await tw::WaitForSeconds{kHoldSeconds};
    async->allowSceneActivation = true;
}
