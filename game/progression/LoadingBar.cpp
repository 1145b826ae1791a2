#include "game/progression/LoadingBar.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/combat/FighterTemplates.h"
#include "game/data/DataGameManager.h"
#include "game/data/EnemySpawnChapter.h"
#include "game/data/PlayableRecord.h"
#include "game/data/RuntimeDataGame.h"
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
    if (toSceneName == UI::PopupManager::kMatchSceneName) StartRoutine(PrepareMatch());
}

tw::Routine LoadingBar::PrepareMatch() {
    co_await tw::NextFrame{};
    const bool tryOut = DataGameManager::Instance().RuntimeData().IsTryGame;
    UI::PopupManager::Instance().Prepare(tryOut ? UI::PopupManager::labels::UnlockHeroPopup
                                                : UI::PopupManager::labels::EndGamePopup);
    // The fighters' figures, one a frame, so that the frame that enters the match paints none.
    co_await tw::NextFrame{};
    const DataGameManager& data = DataGameManager::Instance();
    const RuntimeDataGame& runtime = data.RuntimeData();
    FighterTemplates::PaintHeroAhead(tryOut ? runtime.tryHeroID : data.UserData().CurrentHeroID);
    if (tryOut) {
        co_await tw::NextFrame{};
        FighterTemplates::PaintEnemyAhead(runtime.tryEnemyID);
        co_return;
    }
    std::vector<int> enemies;
    for (const EnemySpawnChapter& row : runtime.runtimeEnemysLevel)
        if (std::find(enemies.begin(), enemies.end(), row.id_enemy) == enemies.end())
            enemies.push_back(row.id_enemy);
    for (int id : enemies) {
        co_await tw::NextFrame{};
        FighterTemplates::PaintEnemyAhead(id);
    }
}

tw::Routine LoadingBar::LoadingRoutine() {
    co_await tw::WaitForSeconds{kHoldSeconds};
    async->allowSceneActivation = true;
}
