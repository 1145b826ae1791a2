#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameplayManager;

// --autofight: a developer's pilot that plays the match with the stick, as a player's finger
// would hold it: straight at the nearest enemy (or, standing still, not at all). When the match
// ends it logs one line (level, result, game seconds, hits given and taken, weapon pick-ups)
// and ends the run.
class AutoFightPilot : public tw::Behaviour {
public:
    bool standStill = false;

    // "Autofight: level 1, win, 23.40 s, hits given 7, hits taken 2, weapon pick-ups 1"
    static std::string Summary(int level, bool won, double seconds, int given, int taken,
                               int pickUps);

    void Update() override;

private:
    void Begin(GameplayManager& match);
    void Count(GameplayManager& match);
    void Steer(GameplayManager& match);

    tw::Ref<GameplayManager> match_;
    double startTime_ = 0;
    float playerFill_ = 1, enemyFill_ = 1, enemy2Fill_ = 1;
    int given_ = 0, taken_ = 0, pickUps_ = 0;
    bool reported_ = false;
};
