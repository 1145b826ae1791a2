/*
 * Fills the three gates with a level and its neighbours, and slides them when the path moves by
 * one. Loading and stepping both go through Show, which records the middle level in shown_; steps
 * count from there, not from the saved level, so a load should come first.
 */
#include "game/ui/menus/MenuGatePath.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "game/data/DataGameManager.h"
#include "game/data/SpritesHolder.h"

namespace UI {

void MenuGatePath::LoadGate() {
    Show(DataGameManager::Instance().UserData().CurrentGameLevel);
}

void MenuGatePath::LoadGate(int level) {
    Show(level);
}

void MenuGatePath::Show(int level) {
    shown_ = level;
    DataGameManager& data = DataGameManager::Instance();
    for (int i = 0; i < 3; ++i) {
        // Level 5 in the middle gives 4, 5 and 6.
        const int n = level - 1 + i;
        if (tw::Text* text = levelTexts[static_cast<size_t>(i)].Get())
            text->SetText(std::to_string(n));
        tw::Image* icon = icons[static_cast<size_t>(i)].Get();
        if (!icon) continue;
        const std::vector<EnemySpawnChapter> enemies = data.GetEnemysWithLevel(n);
        // The level's first enemy stands for it; no enemies, or an id without an asset, gives the
        // X icon.
        const HeroesHolder::EnemyAsset* enemy =
            enemies.empty() ? nullptr : data.GetEnemyAssetWithId(enemies.front().id_enemy);
        icon->SetSprite(enemy ? enemy->Icon : SpritesHolder::Create().XIcon);
    }
}

void MenuGatePath::Step(int by) {
    Show(shown_ + by);
    // The gates slide in from the side the path moves towards.
    for (const tw::Ref<tw::GameObject>& gate : gates) {
        tw::GameObject* g = gate.Get();
        if (!g) continue;
        tw::Transform& t = g->transform();
        const tw::Vec2 rest = t.localPosition();
        tw::Tweens::Kill(t);
        // Stepping forward, a gate resting at x 300 starts at 420.
        t.SetLocalPosition(rest + tw::Vec2{by * 120.f, 0});
        tw::Tweens::LocalMoveX(t, rest.x, kStepSeconds).SetEase(tw::Ease::OutBack);
    }
}

void MenuGatePath::NextGate() {
    Step(1);
}

void MenuGatePath::PreGate() {
    Step(-1);
}

}  // namespace UI
