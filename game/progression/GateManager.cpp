/*
 * Treats the slots of the gates vector as fixed places through which the gate objects rotate. A
 * scroll glides each gate to its neighbour's place while the one at the end leaves the path and
 * returns at the other end with a new number. The level text is the only record of what a gate
 * shows, so it has to be written before crowns or neighbouring levels are worked out from it.
 * Places are sampled when a scroll begins, so the gates should be at rest by then.
 */
#include "game/progression/GateManager.h"

#include <charconv>

#include "engine/core/Ease.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "game/core/Show.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"

namespace {

void SetText(GateManager::Gate& gate, int level) {
    if (tw::Text* t = gate.level.Get()) t->SetText(std::to_string(level));
}

tw::Transform* TransformOf(const GateManager::Gate& gate) {
    tw::GameObject* g = gate.Obj.Get();
    return g ? &g->transform() : nullptr;
}

void Glide(tw::Transform& t, tw::Vec2 to, tw::Vec2 scale, float duration) {
    tw::Tweens::LocalMove(t, to, duration).SetEase(tw::Ease::Linear);
    tw::Tweens::Scale(t, scale, duration).SetEase(tw::Ease::OutBounce);
}

// Where each gate stands now, the slots the gates glide between.
void Placements(const std::vector<GateManager::Gate>& gates, std::vector<tw::Vec2>& position,
                std::vector<tw::Vec2>& scale) {
    // Both vectors must already be as long as the gates; a slot whose object is gone keeps its
    // default entry.
    for (size_t i = 0; i < gates.size(); ++i) {
        if (tw::Transform* t = TransformOf(gates[i])) {
            position[i] = t->localPosition();
            scale[i] = t->localScale();
        }
    }
}

}  // namespace

bool GateManager::LevelExists(int level) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    return data && !data->GetEnemysWithLevel(level).empty();
}

bool GateManager::IsCrownLevel(int level) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return false;
    auto enemies = data->GetEnemysWithLevel(level);
    // The first row alone decides, so a crown mark on a later enemy of the level does not count.
    return !enemies.empty() && enemies[0].point == 1;
}

int GateManager::GateLevel(size_t slot) const {
    if (slot >= gates.size()) return 0;
    const tw::Text* t = gates[slot].level.Get();
    if (!t) return 0;
    int n = 0;
    const std::string& s = t->text();
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

void GateManager::SetIcon(Gate& gate, int level) {
    tw::Image* icon = gate.Icon.Get();
    if (!icon) return;
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (data) {
        auto enemies = data->GetEnemysWithLevel(level);
        if (!enemies.empty()) {
            if (const auto* asset = data->GetEnemyAssetWithId(enemies[0].id_enemy)) {
                Ultility::FixedIconSize(*icon, asset->Icon, {kIconBox, kIconBox});
                return;
            }
        }
    }
    // Reached when the data manager, the level's rows or the enemy's asset is missing, as for the
    // number past the last level.
    icon->SetSprite(spriteHolder.XIcon);
}

void GateManager::LoadGate() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    LoadGate(data ? data->UserData().CurrentGameLevel : 1);
}

void GateManager::LoadGate(int level) {
    if (gates.size() < 3) return;
    // For level 5 the slots read 6, 5, 4, from right to left on screen.
    const int shown[3] = {level + 1, level, level - 1};
    const float scale[3] = {kSideScale, 1.f, kSideScale};
    for (size_t i = 0; i < 3; ++i) {
        Gate& g = gates[i];
        SetText(g, shown[i]);
        if (tw::Transform* t = TransformOf(g)) t->SetLocalScale({scale[i], scale[i]});
        SetIcon(g, shown[i]);
        // Only the left gate can be marked as passed, and only if its level has enemies.
        Show(g.XIcon, i == 2 && LevelExists(level - 1));
    }
    // Comes after the loop because it reads the levels back from the texts just set.
    LoadCrown();
}

void GateManager::LoadCrown() {
    for (size_t i = 0; i < gates.size(); ++i)
        Show(gates[i].Crown, IsCrownLevel(GateLevel(i)));
}

void GateManager::LoadXIcon() {
    for (size_t i = 0; i < gates.size(); ++i)
        Show(gates[i].XIcon, i + 1 == gates.size());
}

void GateManager::NextGate() {
    // The two routines run side by side: the line's 0.4 s wait matches the longest glide, so the
    // lines refill once the gates have settled.
    StartRoutine(NextGateLoop());
    StartRoutine(ShowLine(0.25f));
}

void GateManager::PreGate() {
    StartRoutine(PreGateLoop());
    StartRoutine(ShowLine(0.25f));
}

// With 6, 5, 4 in the slots, gate 4 leaves on the left and the rotation gives 4, 6, 5. Slot 1 now
// reads 6, so the returning gate becomes 7 and the path reads 7, 6, 5.
tw::Routine GateManager::NextGateLoop() {
    const size_t n = gates.size();
    if (n < 2) co_return;
    std::vector<tw::Vec2> p(n), s(n);
    Placements(gates, p, s);
    const tw::Transform* left = leftThreshold.Get();
    const tw::Transform* right = rightThreshold.Get();
    if (tw::Transform* t = TransformOf(gates[n - 1]))
        Glide(*t, left ? left->localPosition() : p[n - 1], {kLeavingScale, kLeavingScale}, 0.2f);
    for (size_t i = 0; i + 1 < n; ++i)
        if (tw::Transform* t = TransformOf(gates[i])) Glide(*t, p[i + 1], s[i + 1], 0.4f);
    // As long as the leaving gate's glide, so that gate can be moved and renumbered out of its
    // place; the others are still halfway through theirs.
    co_await tw::WaitForSeconds{0.2f};

    Gate leaving = gates[n - 1];
    // Runs from the end down so that no gate is overwritten before it has been copied.
    for (size_t i = n - 1; i > 0; --i)
        gates[i] = gates[i - 1];
    gates[0] = leaving;
    if (tw::Transform* t = TransformOf(gates[0])) {
        // Jumps to the entry side first, then glides in over the remaining 0.2 s to arrive with
        // the others.
        t->SetLocalPosition(right ? right->localPosition() : p[0]);
        Glide(*t, p[0], s[0], 0.2f);
    }
    // Slot 1 is read after the rotation, when it holds the new current level.
    const int level = GateLevel(1) + 1;
    SetText(gates[0], level);
    SetIcon(gates[0], level);
    LoadXIcon();
    LoadCrown();
}

// The mirror of NextGateLoop: 6, 5, 4 rotates to 5, 4, 6, slot 1 reads 4, and the returning gate
// becomes 3 on the left.
tw::Routine GateManager::PreGateLoop() {
    const size_t n = gates.size();
    if (n < 2) co_return;
    std::vector<tw::Vec2> p(n), s(n);
    Placements(gates, p, s);
    const tw::Transform* left = leftThreshold.Get();
    const tw::Transform* right = rightThreshold.Get();
    if (tw::Transform* t = TransformOf(gates[0]))
        Glide(*t, right ? right->localPosition() : p[0], {kLeavingScale, kLeavingScale}, 0.2f);
    for (size_t i = 1; i < n; ++i)
        if (tw::Transform* t = TransformOf(gates[i])) Glide(*t, p[i - 1], s[i - 1], 0.4f);
    co_await tw::WaitForSeconds{0.2f};

    Gate leaving = gates[0];
    // Runs upwards here, since each slot takes its gate from the one after it.
    for (size_t i = 0; i + 1 < n; ++i)
        gates[i] = gates[i + 1];
    gates[n - 1] = leaving;
    if (tw::Transform* t = TransformOf(gates[n - 1])) {
        t->SetLocalPosition(left ? left->localPosition() : p[n - 1]);
        Glide(*t, p[n - 1], s[n - 1], 0.2f);
    }
    const int level = GateLevel(1) - 1;
    SetText(gates[n - 1], level);
    SetIcon(gates[n - 1], level);
    LoadXIcon();
    LoadCrown();
}

// Despite its name, `delay` is how long the fill takes; the wait before it is fixed. With 0.25 and
// frames of 0.05 s the lines grow by a fifth a frame.
tw::Routine GateManager::ShowLine(float delay) {
    for (auto* line : {leftLine.Get(), rightLine.Get()})
        if (line) line->SetFillAmount(0);
    co_await tw::WaitForSeconds{0.4f};
    float elapsed = 0;
    while (elapsed < delay) {
        elapsed += tw::Time::deltaTime();
        for (auto* line : {leftLine.Get(), rightLine.Get()})
            if (line) line->SetFillAmount(elapsed / delay);
        co_await tw::NextFrame{};
    }
}
