/*
 * Puts one line of text on a canvas that is made when first needed and found again by type
 * afterwards. Show finds or makes the component, then hands the message to Say, which restarts
 * both the pop animation and the countdown in HideLater that switches the pill off. Describe
 * stands apart: it only turns amounts into text.
 */
#include "game/ui/framework/Toast.h"

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/ui/framework/MessagePill.h"
#include "game/ui/framework/UiRoots.h"

namespace UI {

namespace {

// Just under the menus' top bar (and the HUD's bars), in the middle, where the screens keep
// only their own edges: over little, and only for a moment.
constexpr tw::Vec2 kPillSize{760, 76};
constexpr float kPillY = -155;  // its top edge

// Adds one part to the list, with a comma only when something precedes it: gold 100 and gems 2
// give "+100 gold, +2 gems". Only an amount of exactly 1 takes the singular.
void Append(std::string& text, int amount, const char* one, const char* many) {
    if (amount == 0) return;
    if (!text.empty()) text += ", ";
    text += (amount > 0 ? "+" : "") + std::to_string(amount) + " " + (amount == 1 ? one : many);
}

}  // namespace

void Toast::Show(const std::string& message) {
    if (message.empty()) return;
    Toast* toast = Current();
    if (!toast) {
        tw::GameObject& canvas = tw::UiFactory::CreateCanvas("ToastCanvas", kSortOrder, kReference);
        toast = &canvas.AddComponent<Toast>();
        // Must come before Say, which returns without showing anything while pill_ and text_ are
        // unset.
        toast->Build();
    }
    toast->Say(message);
}

std::string Toast::Describe(const Gains& g) {
    std::string text;
    Append(text, g.gold, "gold", "gold");
    Append(text, g.gems, "gem", "gems");
    Append(text, g.exp, "EXP", "EXP");
    Append(text, g.boosters[0], "heal booster", "heal boosters");
    Append(text, g.boosters[1], "power booster", "power boosters");
    Append(text, g.boosters[2], "weapon booster", "weapon boosters");
    return text;
}

Toast* Toast::Current() {
    return tw::FindObjectOfType<Toast>();
}

std::string Toast::shownText() const {
    return MessagePill{pill_, text_}.shownText();
}

void Toast::Build() {
    const MessagePill made = MessagePill::Build(gameObject(), "Toast", 40, 30, 6);
    if (tw::GameObject* pill = made.pill.Get())
        tw::UiFactory::RectOf(*pill).Place({0.5f, 1}, kPillSize, {0, kPillY});
    pill_ = made.pill;
    text_ = made.text;
}

void Toast::Say(const std::string& message) {
    tw::GameObject* pill = pill_.Get();
    tw::Text* text = text_.Get();
    if (!pill || !text) return;
    text->SetText(message);
    pill->SetActive(true);
    // Stopped before the scale is reset, or the old pop would go on driving the same scale.
    pop_.Kill();
    pill->transform().SetLocalScale({0.8f, 0.8f});
    pop_ = tw::Tweens::Scale(pill->transform(), 1.f, kPopSeconds)
               .SetEase(tw::Ease::OutBack)
               .SetUpdate(true);
    // Without this, a message said 2 s after another would vanish 0.2 s later, when the first 2.2
    // s countdown ran out.
    if (hide_) StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

tw::Routine Toast::HideLater() {
    co_await tw::WaitForSecondsRealtime{kShowSeconds};
    if (tw::GameObject* pill = pill_.Get()) pill->SetActive(false);
    // Cleared so that the next Say does not try to stop a finished routine.
    hide_ = {};
}

}  // namespace UI
