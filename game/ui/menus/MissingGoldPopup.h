#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class Text;
}

namespace UI {

// An upgrade costs more gold than the player has: the shortfall can be paid in gems, 40 gold to
// the gem, rounded up. The transfer takes all the gold in hand and the gems, then lets the opener
// finish the upgrade without taking gold.
class MissingGoldPopup : public PopupDefinition {
public:
    static constexpr int kGoldPerGem = 40;
    // unlock: the shortfall was paid.
    using DelegateCallbackFuntion = std::function<void(bool unlock)>;

    tw::Ref<tw::Text> goldText;
    tw::Ref<tw::Text> gemText;
    int goldR = 0;  // the price asked
    int gemR = 0;   // gems that cover the shortfall
    DelegateCallbackFuntion callbackFuntion;

    // Gems that pay for `shortfall` gold.
    static int GemsFor(int shortfall);
    // Asks for the popup with `price`; `answer` hears how it ended. The answer must hold its
    // screen through a Ref: the screen may be gone by then.
    static void Open(int price, DelegateCallbackFuntion answer);

    // datas[0]: the price (int).
    void LoadData(const std::vector<std::any>& datas) override;
    void OnCompleted() override;
    void LoadData();

    void OnClickTransfer();
    void OnClickClosePopup();

    static void BuildTemplate(tw::GameObject& root);
};

}  // namespace UI
