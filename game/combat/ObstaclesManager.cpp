/*
 * Awake switches all obstacles off, rolls at most one back on and rescans the graph, in that
 * order, so the scan sees the final layout. Start repeats the scan only if autoScan is set and an
 * obstacle is on.
 */
#include "game/combat/ObstaclesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/GridGraph.h"
#include "game/combat/GameplayManager.h"
#include "game/data/DataGameManager.h"

void ObstaclesManager::TurnOffAll() {
    for (Obstacles& group : obstacles)
        for (Obstacle& o : group.obs)
            if (tw::GameObject* g = o.obj.Get()) g->SetActive(false);
}

// Adds up the shares until the sum passes the roll: with 35, 25, 25 a roll of 50 gives index 1,
// and 90 gives -1.
int ObstaclesManager::PickObstacle(const Obstacles& group, int roll) {
    int sum = 0;
    for (size_t i = 0; i < group.obs.size(); ++i) {
        sum += group.obs[i].percent;
        if (roll < sum) return static_cast<int>(i);
    }
    return -1;
}

void ObstaclesManager::Awake() {
    TurnOffAll();
    ok = false;
    DataGameManager* data = DataGameManager::InstanceIfExists();
    // Without saved data the first group is used.
    const int level = data ? data->UserData().CurrentGameLevel : 0;
    const int g = level / kLevelsPerGroup;
    if (g < 0 || g >= static_cast<int>(obstacles.size())) return;
    const int roll = tw::Random::Shared().Range(0, 100);
    const Obstacles& group = obstacles[static_cast<size_t>(g)];
    const int picked = PickObstacle(group, roll);
    if (picked >= 0)
        if (tw::GameObject* obj = group.obs[static_cast<size_t>(picked)].obj.Get()) {
            obj->SetActive(true);
            ok = true;
        }
    if (tw::GridGraph* graph = pathGraph.Get()) graph->Scan();
}

void ObstaclesManager::Start() {
    if (autoScan && ok) StartRoutine(ScanRoutine());
}

tw::Routine ObstaclesManager::ScanRoutine() {
    for (;;) {
        // Checked before each wait, so one last scan may follow the end of the match.
        if (GameplayManager::EndGame) co_return;
        co_await tw::WaitForSeconds{scanDelay};
        if (tw::GridGraph* graph = pathGraph.Get()) graph->Scan();
    }
}
