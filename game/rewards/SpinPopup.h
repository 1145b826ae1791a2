#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/framework/PopupDefinition.h"

class ItemNewSpin;

namespace tw {
class Text;
}

namespace UI {

class LuckyWheel;

// The popup of label SpinNewPopup, which the game's flow never opens (a developer opens it with
// `--popup SpinNewPopup`). It holds a light-chase ring of six lights that stops on one drawn
// uniformly among the lights not yet drawn, and the rotating lucky wheel; neither pays anything,
// the popup only shows what was won. Once all six lights have been drawn the list starts over.
class SpinPopup : public PopupDefinition {
public:
    static constexpr int kLights = 6;
    static constexpr int kPasses = 4;

    std::vector<tw::Ref<ItemNewSpin>> itemList;
    float delayTime = 0.1f;
    std::vector<int> rdList{0, 1, 2, 3, 4, 5};
    tw::Ref<LuckyWheel> luckyWheel;
    tw::Ref<tw::Text> resultText;

    void OnSpinClick();
    void OnClickLuckySpin();
    void OnClickClosePopup();
    bool IsSpinning() const { return spinning_; }

    static void BuildTemplate(tw::GameObject& root);

private:
    tw::Routine SpinRoutine();
    bool spinning_ = false;
};

}  // namespace UI
