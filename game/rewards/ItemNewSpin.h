#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One prize slot of a light-chase wheel: its icon and amount, the light that runs over it, the
// mark of a slot already taken and the highlight of the winner.
class ItemNewSpin : public tw::Behaviour {
public:
    // --- settings ---
    tw::Ref<tw::Image> imgIcon;
    tw::Ref<tw::Text> txtValue;
    tw::Vec2 thresholdSize{110, 110};
    tw::Ref<tw::GameObject> objLight;
    tw::Ref<tw::GameObject> objLock;
    tw::Ref<tw::GameObject> objHighLight;  // may be unset

    // The slot has won: its light stays on.
    bool isLock = false;

    // amount is shown after a "+"; the taken mark shows exactly when `locked`.
    void InitUI(const tw::SpriteRef& sprite, const std::string& amount, bool locked);
    // Lights the slot for `delayTime` seconds (scaled), unless it has won.
    void ShowLight(float delayTime);
    void SetReward();
    void TurnOnHighlight();
    void UnlockSlot();

    // The icon's size for a sprite: its pivot point in pixels × 5, fitted into thresholdSize.
    static tw::Vec2 IconSize(const tw::Sprite& sprite, tw::Vec2 threshold);

private:
    tw::Routine LightLoop(float delayTime);
    tw::RoutineHandle light_;
    tw::Tween pop_;
};
