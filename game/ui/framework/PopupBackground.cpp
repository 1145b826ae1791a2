/*
 * Passes a click on to the PopupDefinition found up its parent chain, and ignores it if there is
 * none.
 */
#include "game/ui/framework/PopupBackground.h"

#include "engine/core/GameObject.h"
#include "game/ui/framework/PopupDefinition.h"

namespace UI {

void PopupBackground::OnPointerClick(tw::PointerEventData&) {
    if (PopupDefinition* popup = gameObject().GetComponentInParent<PopupDefinition>())
        popup->OnClickBackground();
}

}  // namespace UI
