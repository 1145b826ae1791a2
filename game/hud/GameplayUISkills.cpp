// The HUD's side of the match skills: the three skill buttons of each control layout with
// their booster counts, empty markers and blocking overlays.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/BeingDestroyed.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"

namespace {

// timeP is the time already passed, so the fill is the share still blocked: 2 of 8 seconds gives
// 0.75. A maxTime of 0 gives an empty overlay instead of a division by zero. Overlays of the
// hidden control layout are skipped and keep their old fill.
void SetFills(const std::vector<tw::Ref<tw::Image>>& overlays, float timeP, float maxTime) {
    const float fill = maxTime > 0 ? 1 - timeP / maxTime : 0.f;
    for (const auto& ref : overlays)
        if (tw::Image* img = ref.Get(); img && img->gameObject().activeInHierarchy())
            img->SetFillAmount(fill);
}

// Texts of the hidden layout are skipped, so the counts must be refreshed after the layouts are
// switched. A zero is hidden by its alpha, not by deactivating the text, because an inactive text
// would fail the check below and not come back when the count rises.
void ShowCounts(const std::vector<tw::Ref<tw::Text>>& texts, int count) {
    for (const auto& ref : texts) {
        tw::Text* text = ref.Get();
        if (!text || !text->gameObject().activeInHierarchy()) continue;
        text->SetText(std::to_string(count));
        text->SetColor(tw::Color::White().WithAlpha(count > 0 ? 1.f : 0.f));
        if (tw::Transform* parent = text->transform().parent(); parent && parent->childCount() > 1)
            parent->GetChild(1)->gameObject().SetActive(count == 0);
    }
}

}  // namespace

// Equal times give a fill of 1 - 1/1 = 0, so the buttons start with no overlay.
void GameplayUI::SetupSkill() {
    UpdateProcessHealthUpSkill(1, 1);
    UpdateProcessPowerUpSkill(1, 1);
    UpdateProcessWeaponSkill(1, 1);
    UpdateSkillCount();
}

// Boosters is read by position: 0 health up, 1 power up, 2 weapon. Without the data manager the
// old counts stay.
void GameplayUI::UpdateSkillCount() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const auto& boosters = data->UserData().Boosters;
    ShowCounts(parts.healthUpCount, boosters[0]);
    ShowCounts(parts.powerUpCount, boosters[1]);
    ShowCounts(parts.weaponCount, boosters[2]);
}

// The skill arrives as a plain int and must hold a SkillType value. Shield has no button here, so
// its progress is dropped.
void GameplayUI::OnSkillProgress(int skill, float timeP, float maxTime) {
    switch (static_cast<SkillType>(skill)) {
        case SkillType::HealthUp:
            UpdateProcessHealthUpSkill(timeP, maxTime);
            break;
        case SkillType::PowerUp:
            UpdateProcessPowerUpSkill(timeP, maxTime);
            break;
        case SkillType::GetWeapon:
            UpdateProcessWeaponSkill(timeP, maxTime);
            break;
        case SkillType::Shield:
            break;
    }
}

void GameplayUI::UpdateProcessHealthUpSkill(float timeP, float maxTime) {
    SetFills(parts.healthUpSkillBg, timeP, maxTime);
}

void GameplayUI::UpdateProcessPowerUpSkill(float timeP, float maxTime) {
    SetFills(parts.powerUpSkillBg, timeP, maxTime);
}

void GameplayUI::UpdateProcessWeaponSkill(float timeP, float maxTime) {
    SetFills(parts.weaponSkillBg, timeP, maxTime);
}

namespace {

// The skills of the match's player: the one the HUD knows, else the current player's.
SkillManager* PlayerSkills(tw::Ref<SkillManager>& known) {
    // A component that is being destroyed counts as gone even while the reference still resolves.
    if (SkillManager* s = known.Get(); s && !IsBeingDestroyed(*s)) return s;
    GameplayManager* match = GameplayManager::Instance();
    tw::GameObject* player = match ? match->Player.Get() : nullptr;
    SkillManager* s = player ? player->GetComponent<SkillManager>() : nullptr;
    // A failed search stores null, so the next tap searches again.
    known = tw::Ref<SkillManager>(s);
    return s;
}

}  // namespace

// Called by the button through the table in SkillButtons.cpp. With no player in the match the tap
// does nothing.
void GameplayUI::UsingHealthUpSkill() {
    if (SkillManager* s = PlayerSkills(skillManager)) s->UsingSkill(SkillType::HealthUp);
}

void GameplayUI::UsingPowerUpSkill() {
    if (SkillManager* s = PlayerSkills(skillManager)) s->UsingSkill(SkillType::PowerUp);
}

void GameplayUI::UsingWeaponSkill() {
    if (SkillManager* s = PlayerSkills(skillManager)) s->UsingSkill(SkillType::GetWeapon);
}
