#pragma once
// Stand-in until the match controller lands: only what the fighter calls.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/FloatingJoystick.h"

class GameplayManager : public tw::Behaviour {
public:
    static GameplayManager* Instance() { return instance_.Get(); }
    static inline bool PreparedEnds = false;
    static inline bool EndGame = false;

    tw::Ref<tw::GameObject> Player;
    tw::Ref<tw::FloatingJoystick> Joystick;

    void Awake() override { instance_ = tw::Ref<GameplayManager>(this); }
    int GetCurrentEnemyIndex() const { return 0; }
    void SetEnemyHealth(int, int, tw::GameObject&, bool) {}
    void CheckEndGame(tw::GameObject&) {}

private:
    static inline tw::Ref<GameplayManager> instance_;
};
