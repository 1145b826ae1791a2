#include "game/combat/PilotSteering.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/GameplayManager.h"

namespace PilotSteering {
namespace {

// Away from every collider of the switched-on obstacles near `at`, stronger the closer.
tw::Vec2 Avoidance(tw::Vec2 at) {
    tw::Vec2 push;
    tw::GameObject* hazards = tw::FindGameObject("Obstacles");
    if (!hazards) return push;
    for (const auto& obstacle : hazards->children()) {
        if (!obstacle->activeInHierarchy()) continue;
        for (tw::Collider2D* c : obstacle->GetComponentsInChildren<tw::Collider2D>()) {
            const tw::Vec2 away = at - c->transform().position();
            const float d = away.Length();
            if (d <= 0 || d >= kAvoidRadius) continue;
            push = push + away / d * ((kAvoidRadius - d) / kAvoidRadius * 2.f);
        }
    }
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

}  // namespace PilotSteering
