/*
 * Keeps a text label equal to one of the player's balances by listening to the matching change
 * event. OnEnable subscribes and OnDisable unsubscribes; in between, each raise reads the value
 * afresh from DataGameManager, since the events carry no amount.
 */
#include "game/ui/menus/BalanceText.h"

#include <string>

#include "game/data/DataGameManager.h"

namespace UI {

// Null means there is nothing to listen to; OnEnable then leaves the widget unsubscribed.
MulticastDelegate<void()>* BalanceText::EventOf(BalanceType type) {
    switch (type) {
        case BalanceType::GOLD:
            return &DelegateManager::OnChangeGoldCallback;
        case BalanceType::GEM:
            return &DelegateManager::OnChangeGemCallback;
        case BalanceType::LEVEL:
            return &DelegateManager::OnChangeLevelCallback;
        case BalanceType::NONE:
        case BalanceType::ENERGY_TIME:
            break;
    }
    return nullptr;
}

void BalanceText::OnEnable() {
    if (!text) text = GetComponent<tw::Text>();
    MulticastDelegate<void()>* event = EventOf(type);
    if (!event) return;
    // The handler holds a handle, not the widget: a raise can never reach a destroyed widget.
    const tw::Ref<BalanceText> self(this);
    // Copied so that the handler keeps matching the event it was added to if `type` changes later.
    const BalanceType kind = type;
    token_ = event->Add([self, kind] {
        BalanceText* widget = self.Get();
        if (!widget) return;
        if (kind == BalanceType::GOLD) widget->OnChangeGold();
        if (kind == BalanceType::GEM) widget->OnChangeGem();
        if (kind == BalanceType::LEVEL) widget->OnChangeLevel();
    });
    subscribed_ = kind;
    // Fills the label at once instead of waiting for the next change. This raises the event for
    // its other listeners too.
    event->Invoke();
}

void BalanceText::OnDisable() {
    // Removed from the event it was added to, even if `type` changed meanwhile.
    if (MulticastDelegate<void()>* event = EventOf(subscribed_)) event->Remove(token_);
    // EventOf gives null for NONE, so a further OnDisable removes nothing.
    subscribed_ = BalanceType::NONE;
}

void BalanceText::Show(int value) {
    tw::Text* label = text.Get();
    if (!label) return;
    label->SetText(std::to_string(value));
}

void BalanceText::OnChangeGold() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    // Until there is user data the label keeps the text it has.
    if (data && data->hasUserData()) Show(data->wallet().ShownGold());
}

void BalanceText::OnChangeGem() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (data && data->hasUserData()) Show(data->wallet().ShownGem());
}

void BalanceText::OnChangeLevel() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (data && data->hasUserData()) Show(data->UserData().LEVEL());
}

}  // namespace UI
