#pragma once
// Stand-in until the match HUD lands: only what the fighter calls.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameplayUI : public tw::Behaviour {
public:
    static GameplayUI* Instance() { return instance_.Get(); }
    void Awake() override { instance_ = tw::Ref<GameplayUI>(this); }
    void SetPlayerHealth(int, int, bool) {}

private:
    static inline tw::Ref<GameplayUI> instance_;
};
