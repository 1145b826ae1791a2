#include "game/progression/StartGameBar.h"

#include "game/data/DataGameManager.h"

void StartGameBar::Start() {
    LoadSceneMain();
}

void StartGameBar::LoadSceneMain() {
    BeginLoad(toSceneName, kFillSeconds);
    StartRoutine(LoadingRoutine());
}

tw::Routine StartGameBar::LoadingRoutine() {
    co_await tw::WaitForSeconds{kHoldSeconds};
    DataGameManager& data = DataGameManager::Instance();
    // successCount reaching 9 is not enough on its own: a chapter counts when it downloads, even
    // if its text turns out bad; loadFinished() holds once every table is in place.
    if (data.loadServer) co_await tw::WaitUntil{[&data] { return data.loadFinished(); }};
    async->allowSceneActivation = true;
}
