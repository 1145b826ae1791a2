#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The player level and the experience gathered towards the next one, refreshed whenever the bar
// is shown.
class MainLevelBar : public tw::Behaviour {
public:
    tw::Ref<tw::Text> Level;
    tw::Ref<tw::Image> FillAmount;

    void OnEnable() override;
    // Exp over the experience the level needs; 0 when the table has no usable row.
    static float ExpFill(int exp, int expNeeded);
};
