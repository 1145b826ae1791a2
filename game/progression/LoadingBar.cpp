#include "game/progression/LoadingBar.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/combat/EffectTemplates.h"
#include "game/combat/FighterTemplates.h"
#include "game/data/DataGameManager.h"
#include "game/data/EnemySpawnChapter.h"
#include "game/data/PlayableRecord.h"
#include "game/data/RuntimeDataGame.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupManager.h"

void LoadingBar::Awake() {
    PrepareMatchLineUp(DataGameManager::Instance());
}

void LoadingBar::Start() {
    LoadSceneMain();
    if (AudioManager* audio = AudioManager::InstanceIfExists()) {
        if (tw::AudioSource* music = audio->musicSource.Get()) music->Stop();
    }
}

void LoadingBar::LoadSceneMain() {
    BeginLoad(toSceneName, kFillSeconds);
    StartRoutine(LoadingRoutine());
    if (toSceneName == UI::PopupManager::kMatchSceneName) StartRoutine(PrepareMatch());
}

namespace {

// What a hit label can say: the struck part and the blow or the weapon, in capitals, and the
// damage under it.
constexpr std::string_view kHitLabelChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ -0123456789";
// The raster scales a hit label takes as it pops up over the fight (screen pixels per unit of
// the label, whole steps): a phone's or a desktop window's camera shows them at 1 to 3.
constexpr int kHitLabelScales = 3;

// Rasterises the glyphs of the fight's hit labels at one raster scale, from a switched-off copy
// of the label that never wakes and is gone at the frame's end.
void PrepareHitLabels(int scale) {
    // The match registers its effects as it builds; the same registration now changes nothing.
    EffectTemplates::Register();
    const tw::Template* label = tw::Resources::Load(EffectTemplates::kDamageTextPath);
    if (!label) return;
    // Copied first: a builder may register templates and move the one it was given.
    const tw::Template copy = *label;
    tw::GameObject& root = tw::GameObject::Create(copy.name);
    root.SetActive(false);
    if (copy.build) copy.build(root);
    for (tw::TextMesh* text : root.GetComponentsInChildren<tw::TextMesh>(true))
        text->PrepareGlyphs(kHitLabelChars, static_cast<float>(scale));
    tw::Destroy(root);
}

}  // namespace

tw::Routine LoadingBar::PrepareMatch() {
    co_await tw::NextFrame{};
    const bool tryOut = DataGameManager::Instance().RuntimeData().IsTryGame;
    UI::PopupManager::Instance().Prepare(tryOut ? UI::PopupManager::labels::UnlockHeroPopup
                                                : UI::PopupManager::labels::EndGamePopup);
    // The hit labels, a scale a frame: the first hit of the fight draws from the atlas.
    for (int scale = 1; scale <= kHitLabelScales; ++scale) {
        co_await tw::NextFrame{};
        PrepareHitLabels(scale);
    }
    // The fighters' figures, one a frame, so that the frame that enters the match paints none.
    co_await tw::NextFrame{};
    const DataGameManager& data = DataGameManager::Instance();
    const RuntimeDataGame& runtime = data.RuntimeData();
    FighterTemplates::PaintHeroAhead(tryOut ? runtime.tryHeroID : data.UserData().CurrentHeroID);
    if (tryOut) {
        co_await tw::NextFrame{};
        FighterTemplates::PaintEnemyAhead(runtime.tryEnemyID);
        co_return;
    }
    std::vector<int> enemies;
    for (const EnemySpawnChapter& row : runtime.runtimeEnemysLevel)
        if (std::find(enemies.begin(), enemies.end(), row.id_enemy) == enemies.end())
            enemies.push_back(row.id_enemy);
    for (int id : enemies) {
        co_await tw::NextFrame{};
        FighterTemplates::PaintEnemyAhead(id);
    }
}

tw::Routine LoadingBar::LoadingRoutine() {
    co_await tw::WaitForSeconds{kHoldSeconds};
    async->allowSceneActivation = true;
}
