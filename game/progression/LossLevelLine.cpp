#include "game/progression/LossLevelLine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"

namespace LossLevelLine {

namespace {
// On the row of the keep-level offer (placed from the bottom edge, as the offer is, so it holds
// on 16:9 and 21:9 alike): left of the offer when there is one, in the middle when there is none.
constexpr tw::Vec2 kBottom{0.5f, 0.f};
constexpr float kRowY = 440;  // the offer row's middle (it is 150 high from 365)
constexpr tw::Vec2 kBesideSize{470, 130};
constexpr float kBesideX = -575;
constexpr tw::Vec2 kAloneSize{1100, 70};
}  // namespace

std::string Text(int lost, int now, bool crown) {
    if (now < lost) return "Level dropped to " + std::to_string(now);
    if (crown) return "Crown level: you keep level " + std::to_string(now);
    return "You keep level " + std::to_string(now);
}

void Show(tw::GameObject* loseLayout, int lost, int now, bool crown) {
    if (!loseLayout) return;
    tw::Text* line = nullptr;
    if (tw::Transform* t = loseLayout->transform().Find("LevelLine")) {
        line = t->gameObject().GetComponent<tw::Text>();
    } else {
        line = &tw::UiFactory::CreateText(*loseLayout, "LevelLine", "", 44,
                                          Palette::FromHex(Palette::kGold));
        line->SetRaycastTarget(false);
        line->SetBestFit(true, 28, 44);
        line->SetWrap(true);
    }
    if (!line) return;
    line->SetText(Text(lost, now, crown));
    const bool offer = now < lost;
    tw::UiFactory::RectOf(line->gameObject())
        .Place(kBottom, offer ? kBesideSize : kAloneSize, {offer ? kBesideX : 0.f, kRowY},
               {0.5f, 0.5f});
}

}  // namespace LossLevelLine
