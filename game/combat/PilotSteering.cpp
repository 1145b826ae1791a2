#include "game/combat/PilotSteering.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/KeyboardSteering.h"

namespace PilotSteering {
namespace {

// Adds the push away from every collider on `g` and below it (active ones only). Walked in
// place rather than collected: the pilot steers every frame of long headless runs.
void AddPush(const tw::GameObject& g, tw::Vec2 at, tw::Vec2& push) {
    if (!g.activeInHierarchy()) return;
    for (const auto& component : g.components()) {
        const auto* c = dynamic_cast<const tw::Collider2D*>(component.get());
        if (!c) continue;
        const tw::Vec2 away = at - c->transform().position();
        const float d = away.Length();
        if (d <= 0 || d >= kAvoidRadius) continue;
        push = push + away / d * ((kAvoidRadius - d) / kAvoidRadius * 2.f);
    }
    for (const auto& child : g.children())
        AddPush(*child, at, push);
}

// Away from every collider of the switched-on obstacles near `at`, stronger the closer.
tw::Vec2 Avoidance(tw::Vec2 at) {
    tw::Vec2 push;
    tw::GameObject* hazards = tw::FindGameObject("Obstacles");
    if (!hazards) return push;
    for (const auto& obstacle : hazards->children())
        AddPush(*obstacle, at, push);
    return push;
}

}  // namespace

tw::Vec2 Direction(const GameplayManager& match) {
    tw::GameObject* player = match.Player.Get();
    if (!player) return {};
    const tw::Vec2 at = player->transform().position();
    tw::Vec2 chase;
    float best = -1;
    for (const auto* enemy : {&match.Enemy_1, &match.Enemy_2}) {
        tw::GameObject* e = enemy->Get();
        if (!e) continue;
        const tw::Vec2 to = e->transform().position() - at;
        if (best < 0 || to.LengthSquared() < best) {
            best = to.LengthSquared();
            chase = to;
        }
    }
    if (best < 0) return {};
    const tw::Vec2 d = chase.Normalized() + Avoidance(at);
    return d.LengthSquared() > 0 ? d.Normalized() : tw::Vec2{};
}

void SteerRunningMatch() {
    GameplayManager* match = GameplayManager::Instance();
    tw::FloatingJoystick* stick = match ? match->Joystick.Get() : nullptr;
    if (!stick) return;
    KeyboardSteering::Feed(*stick, GameplayManager::PreparedEnds ? tw::Vec2{} : Direction(*match));
}

}  // namespace PilotSteering
