/*
 * Builds each note the first time it is needed and afterwards only refills it: Child looks a node
 * up by name under its parent and runs the builder when there is none. AnnounceLuckyPrize writes
 * the same prize on the lucky panel, as a card that pops in, and on the special panel, as a plain
 * line; ShowDoubled does likewise with a tag in a payout row. TextOf finds the label to write to.
 * No pointers are kept between calls, so the node names are the only link from one call to the
 * next.
 */
#include "game/progression/WinRewardNotes.h"

#include <string>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/ui/framework/Toast.h"

namespace WinRewardNotes {

namespace {

// Where the lucky panel's SPIN button was, and the special panel's free strip above its hint.
constexpr tw::Vec2 kAnnounceAt{470, -20};
constexpr tw::Vec2 kAnnounceSize{620, 230};
constexpr tw::Vec2 kLineAt{520, 330};
constexpr tw::Vec2 kLineSize{520, 56};
// Right of the amount in a payout row (the row is 620 wide).
constexpr tw::Vec2 kDoubledAt{165, 0};
constexpr tw::Vec2 kDoubledSize{270, 80};

// The child `name` of `parent`, made by `make` the first time.
template <class Make>
tw::GameObject& Child(tw::GameObject& parent, const char* name, Make make) {
    // The name looked up must match the one `make` gives its node, or each call would add another
    // copy.
    if (tw::Transform* t = parent.transform().Find(name)) return t->gameObject();
    return make();
}

// A note may be the text itself, as with the prize line and the doubled tag, or a plate with a
// child called Text, as with the lucky card, whose Title is left alone.
tw::Text* TextOf(tw::GameObject& g) {
    if (tw::Text* t = g.GetComponent<tw::Text>()) return t;
    tw::Transform* child = g.transform().Find("Text");
    return child ? child->gameObject().GetComponent<tw::Text>() : nullptr;
}

void PopIn(tw::GameObject& g) {
    // Setting the small scale first lets the entrance replay on a node that already stands at full
    // size.
    g.transform().SetLocalScale({0.6f, 0.6f});
    tw::Tweens::Scale(g.transform(), 1.f, 0.3f).SetEase(tw::Ease::OutBounce);
}

}  // namespace

std::string PrizeText(int gold, int exp) {
    return UI::Toast::Describe({.gold = gold, .exp = exp});
}

void AnnounceLuckyPrize(tw::GameObject* luckyPanel, tw::GameObject* specialPanel, int gold,
                        int exp) {
    const std::string prize = PrizeText(gold, exp);
    // Amounts that give no text leave both panels as they were.
    if (prize.empty()) return;
    if (luckyPanel) {
        tw::GameObject& card = Child(*luckyPanel, "LuckyPrize", [&]() -> tw::GameObject& {
            tw::Image& plate = tw::UiFactory::CreatePanel(*luckyPanel, "LuckyPrize",
                                                          Palette::FromHex(Palette::kNight), 36);
            plate.SetRaycastTarget(false);
            tw::UiFactory::RectOf(plate.gameObject())
                .Place({0.5f, 0.5f}, kAnnounceSize, kAnnounceAt);
            tw::Text& title = tw::UiFactory::CreateText(plate.gameObject(), "Title", "YOU WON", 48,
                                                        Palette::FromHex(Palette::kHeroRing));
            // The title in the plate's upper half, the prize in its lower half: never over each
            // other.
            tw::UiFactory::RectOf(title.gameObject())
                .Place({0.5f, 1}, {580, 70}, {0, -30}, {0.5f, 1});
            tw::Text& text = tw::UiFactory::CreateText(plate.gameObject(), "Text", "", 56,
                                                       Palette::FromHex(Palette::kGold));
            text.SetBestFit(true, 30, 56);
            tw::UiFactory::RectOf(text.gameObject())
                .Place({0.5f, 0}, {580, 100}, {0, 24}, {0.5f, 0});
            return plate.gameObject();
        });
        // Done outside the builder, so a card made for an earlier prize gets the new text too.
        if (tw::Text* t = TextOf(card)) t->SetText(prize);
        card.SetActive(true);
        PopIn(card);
    }
    if (specialPanel) {
        tw::GameObject& line = Child(*specialPanel, "LuckyPrizeLine", [&]() -> tw::GameObject& {
            tw::Text& text = tw::UiFactory::CreateText(*specialPanel, "LuckyPrizeLine", "", 40,
                                                       Palette::FromHex(Palette::kGold));
            text.SetBestFit(true, 26, 40);
            text.SetRaycastTarget(false);
            tw::UiFactory::RectOf(text.gameObject()).Place({0.5f, 0.5f}, kLineSize, kLineAt);
            return text.gameObject();
        });
        if (tw::Text* t = TextOf(line)) t->SetText("Won: " + prize);
        line.SetActive(true);
    }
}

void ShowDoubled(const tw::Ref<tw::Text>& lineRef, int amount) {
    tw::Text* line = lineRef.Get();
    // The row is reached through its line; a line that is gone, has no parent or sits in a hidden
    // row gets no tag.
    tw::GameObject* row = line ? line->gameObject().parent() : nullptr;
    if (!row || !row->activeSelf()) return;
    tw::GameObject& tag = Child(*row, "Doubled", [&]() -> tw::GameObject& {
        tw::Text& text =
            tw::UiFactory::CreateText(*row, "Doubled", "", 40, Palette::FromHex(Palette::kGreen),
                                      tw::TextAnchor::MiddleRight);
        text.SetBestFit(true, 26, 40);
        text.SetRaycastTarget(false);
        tw::UiFactory::RectOf(text.gameObject()).Place({0.5f, 0.5f}, kDoubledSize, kDoubledAt);
        return text.gameObject();
    });
    if (tw::Text* t = TextOf(tag)) t->SetText("x2 = +" + std::to_string(amount));
    tag.SetActive(true);
    PopIn(tag);
}

}  // namespace WinRewardNotes
