/*
 * Makes a panel with a text child, hides both by switching off the panel, and hands back
 * references to the two; the message is later read back through those references.
 */
#include "game/ui/framework/MessagePill.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"

namespace UI {

MessagePill MessagePill::Build(tw::GameObject& parent, const std::string& name, float radius,
                               float paddingX, float paddingY) {
    tw::Image& back =
        tw::UiFactory::CreatePanel(parent, name, Palette::FromHex(Palette::kInk, 0.92f), radius);
    back.SetRaycastTarget(false);
    tw::Text& letters = tw::UiFactory::CreateText(back.gameObject(), "Text", "", 40,
                                                  Palette::FromHex(Palette::kGold));
    letters.SetRaycastTarget(false);
    // A long message shrinks from 40 down to 24 at the least, within the room the padding leaves.
    letters.SetBestFit(true, 24, 40);
    tw::UiFactory::RectOf(letters.gameObject()).Stretch(paddingX, paddingY, paddingX, paddingY);
    back.gameObject().SetActive(false);
    return {tw::Ref<tw::GameObject>(back.gameObject()), tw::Ref<tw::Text>(letters)};
}

std::string MessagePill::shownText() const {
    const tw::GameObject* back = pill.Get();
    const tw::Text* letters = text.Get();
    // Parents count too: a pill switched on under a hidden screen reads as empty.
    if (!back || !letters || !back->activeInHierarchy()) return {};
    return letters->text();
}

}  // namespace UI
