#include "game/progression/LossLevelLine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"

namespace LossLevelLine {

namespace {
// Under the gate map's middle gate and above the keep-level offer, on 16:9 and 21:9 alike.
constexpr tw::Vec2 kSize{1100, 56};
constexpr tw::Vec2 kAt{0, 4};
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
        tw::UiFactory::RectOf(line->gameObject()).Place({0.5f, 0.5f}, kSize, kAt);
    }
    if (line) line->SetText(Text(lost, now, crown));
}

}  // namespace LossLevelLine
