#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/DelegateManager.h"

namespace UI {

enum class BalanceType { NONE = 0, GOLD = 1, GEM = 2, LEVEL = 3, ENERGY_TIME = 4 };

// A text that always shows the player's gold, gems or level. It listens only while enabled; on
// enabling it raises its own event once, so every shown widget of the kind refreshes. Gold and
// gems show the wallet's shown balance: its counting animation raises the event at every step, so
// the text counts along with it while the record already holds the result.
class BalanceText : public tw::Behaviour {
public:
    // --- settings ---
    tw::Ref<tw::Text> text;  // the text on the same object when not set
    BalanceType type = BalanceType::NONE;

    void OnEnable() override;
    void OnDisable() override;

    void OnChangeGold();
    void OnChangeGem();
    void OnChangeLevel();

private:
    // The event of `type`, or null for kinds that show no balance.
    static MulticastDelegate<void()>* EventOf(BalanceType type);
    void Show(int value);
    MulticastDelegate<void()>::Token token_;
    BalanceType subscribed_ = BalanceType::NONE;
};

}  // namespace UI
