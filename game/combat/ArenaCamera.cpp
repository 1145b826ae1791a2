#include "game/combat/ArenaCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/MainGameplayScene.h"

void ArenaCamera::LateUpdate() {
    GameplayManager* match = GameplayManager::Instance();
    tw::Camera* cam = GetComponent<tw::Camera>();
    if (!match || !cam) return;
    const tw::Rect view = cam->WorldBounds();
    const tw::Rect a = MainGameplayScene::kArena;
    const float hw = view.width / 2, hh = view.height / 2;
    auto clamp = [&](tw::Vec2 p) {
        const float lx = a.x + hw, rx = a.x + a.width - hw;
        const float ly = a.y + hh, uy = a.y + a.height - hh;
        return tw::Vec2{lx < rx ? std::clamp(p.x, lx, rx) : a.Center().x,
                        ly < uy ? std::clamp(p.y, ly, uy) : a.Center().y};
    };
    if (!GameplayManager::PreparedEnds && !GameplayManager::EndGame) {
        // The fighter the end would show: the enemy, else the player.
        tw::GameObject* f = match->Enemy_1.Get();
        if (!f) f = match->Enemy_2.Get();
        if (!f) f = match->Player.Get();
        if (f) {
            focus_ = f->transform().position();
            hasFocus_ = true;
        }
    }
    tw::GameObject* player = match->Player.Get();
    tw::Vec2 target;
    float t;
    if (GameplayManager::PreparedEnds) {
        if (!hasFocus_) return;
        target = clamp(focus_);
        // Real time: the glide keeps its pace through the slow motion.
        t = std::min(1.f, tw::Time::unscaledDeltaTime() * speed * 2);
    } else if (player && !GameplayManager::EndGame) {
        target = clamp(player->transform().position());
        t = std::min(1.f, tw::Time::deltaTime() * speed);
    } else {
        return;
    }
    const tw::Vec2 p = transform().position();
    transform().SetPosition(p + (target - p) * t);
}
