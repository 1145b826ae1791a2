#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tw {
class GameObject;
class GridGraph;
}  // namespace tw

// The arena's hazards: at most one per match, rolled from the group of the saved game level
// (group k serves levels 15k to 15k + 14). The navigation graph is rescanned after the roll so
// enemies find their way around it.
class ObstaclesManager : public tw::Behaviour {
public:
    static constexpr int kLevelsPerGroup = 15;

    struct Obstacle {
        tw::Ref<tw::GameObject> obj;
        int percent = 0;  // chance in percent; what a group leaves of 100 is the chance of none
    };
    struct Obstacles {
        std::vector<Obstacle> obs;
    };

    // --- settings of the scene ---
    tw::Ref<tw::GridGraph> pathGraph;
    bool autoScan = false;
    float scanDelay = 2;
    std::vector<Obstacles> obstacles;

    bool ok = false;

    void TurnOffAll();
    // The obstacle a roll in [0, 100) picks from a group, or -1 for none.
    static int PickObstacle(const Obstacles& group, int roll);

    void Awake() override;
    void Start() override;

private:
    tw::Routine ScanRoutine();
};
