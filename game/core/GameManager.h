#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/MulticastDelegate.h"

// Per match: whether the player is steering with the movement joystick. The touch input sets
// isMove and calls EventMove when steering starts or stops; the ragdoll rig reads isMove in its
// OnMove handler.
class GameManager : public tw::Behaviour {
public:
    using Touch = MulticastDelegate<void()>;

    // The registered instance of the current match, or none.
    static GameManager* Instance();

    static inline Touch OnMove;

    bool isMove = false;

    static void EventMove() { OnMove.Invoke(); }

    // A second copy removes itself (the component only).
    void Awake() override;

private:
    static inline tw::Ref<GameManager> instance_;
};
