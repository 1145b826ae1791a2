#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace UI {

// On a popup's dimmer: a tap on it reaches the popup's OnClickBackground. PopupDefinition adds it
// on waking; templates do not wire the dimmer themselves.
class PopupBackground : public tw::Behaviour, public tw::IPointerClickHandler {
public:
    void OnPointerClick(tw::PointerEventData& e) override;
};

}  // namespace UI
