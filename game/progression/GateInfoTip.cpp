/*
 * Turns the number printed on a tapped gate into a short sentence from the enemy table and shows
 * it on a single label that is built at the first tap and then reused. Each tap rewrites the
 * words, moves the label over that gate, brings it in front of its siblings and restarts the timer
 * that hides it.
 */
#include "game/progression/GateInfoTip.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/EnemyRoster.h"
#include "game/art/Palette.h"
#include "game/data/DataGameManager.h"
#include "game/ui/framework/MessagePill.h"

namespace {
constexpr tw::Vec2 kLabelSize{560, 80};
// Over the gate's top edge.
constexpr float kAbove = 175;
}  // namespace

std::string GateInfoTip::Describe(int level) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    const std::vector<EnemySpawnChapter> enemies =
        data ? data->GetEnemysWithLevel(level) : std::vector<EnemySpawnChapter>{};
    // The gate left of level 1 reads 0 and gets the first phrase; without a data manager a level
    // from 1 up gets the second.
    if (enemies.empty()) return level < 1 ? "The path starts here" : "No fight here yet";
    const int id = enemies[0].id_enemy;
    std::string text = "Level " + std::to_string(level) + ": ";
    // The id indexes the roster array, so one outside its range gets a plain word instead.
    text += id >= 0 && id < kEnemyRosterSize
                ? std::string(kEnemyRoster[static_cast<size_t>(id)].name)
                : std::string("enemy");
    // Only the first enemy is named and the others are counted: three rows give "+2".
    if (enemies.size() > 1) text += " +" + std::to_string(enemies.size() - 1);
    if (enemies[0].point == 1) text += ", crown level";
    return text;
}

void GateInfoTip::ShowFor(tw::GameObject& gate) {
    if (!label_) Build();
    tw::GameObject* label = label_.Get();
    tw::Text* text = text_.Get();
    if (!label || !text) return;
    // Stays 0 when the gate has no readable number, since a failed parse leaves it untouched.
    int level = 0;
    if (tw::Transform* t = gate.transform().Find("Level"))
        if (const tw::Text* number = t->gameObject().GetComponent<tw::Text>()) {
            const std::string& s = number->text();
            std::from_chars(s.data(), s.data() + s.size(), level);
        }
    text->SetText(Describe(level));
    const tw::Vec2 at = gate.transform().localPosition();
    tw::UiFactory::RectOf(*label).SetAnchoredPosition({at.x, at.y + kAbove});
    label->SetActive(true);
    label->transform().SetAsLastSibling();
    // Without this, a second tap 2 s after the first would lose its label 0.5 s later, when the
    // old timer ran out.
    if (hide_) StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

std::string GateInfoTip::shownText() const {
    return UI::MessagePill{label_, text_}.shownText();
}

void GateInfoTip::Build() {
    const UI::MessagePill made = UI::MessagePill::Build(gameObject(), "GateInfo", 30, 20, 4);
    if (tw::GameObject* pill = made.pill.Get())
        tw::UiFactory::RectOf(*pill).Place({0.5f, 0.5f}, kLabelSize, {0, kAbove});
    label_ = made.pill;
    text_ = made.text;
}

tw::Routine GateInfoTip::HideLater() {
    co_await tw::WaitForSecondsRealtime{kShowSeconds};
    if (tw::GameObject* label = label_.Get()) label->SetActive(false);
    hide_ = {};
}
