/*
 * Each late update notes where the end of the match should look, reports enemies out of view to
 * the HUD, then eases the camera towards a target held inside the arena. The noted focus stops
 * changing once either end flag is set, so it outlasts the fighter it came from. Edge marks are
 * measured against the view before this frame's move.
 */
#include "game/combat/ArenaCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/MainGameplayScene.h"
#include "game/ui/menus/GameplayUI.h"

void ArenaCamera::ReportEdgeIcons(const GameplayManager& match, const tw::Rect& view) const {
    GameplayUI* ui = GameplayUI::Instance();
    if (!ui) return;
    const float left = view.x, right = view.x + view.width;
    const float bottom = view.y, top = view.y + view.height;
    // Reports even when the enemy is missing or in view, with false and zeros, so a mark shown
    // earlier is switched off.
    auto report = [&](const tw::Ref<tw::GameObject>& enemy, bool first) {
        bool out = false;
        float fx = 0, fy = 0;
        if (tw::GameObject* e = enemy.Get()) {
            const tw::Vec2 p = e->transform().position();
            out = p.x >= right + kEdgeIconMargin || p.x <= left - kEdgeIconMargin ||
                  p.y >= top + kEdgeIconMargin || p.y <= bottom - kEdgeIconMargin;
            if (out) {
                // For a view from x -10 to 10, an enemy at 11 is just out and its 1.05 clamps to
                // 1; one above the view at x 0 gives 0.5.
                fx = std::clamp((p.x - left) / (right - left), 0.f, 1.f);
                fy = std::clamp((p.y - bottom) / (top - bottom), 0.f, 1.f);
            }
        }
        if (first)
            ui->OnEnableIconEnermy1(out, fx, fy);
        else
            ui->OnEnableIconEnermy2(out, fx, fy);
    };
    report(match.Enemy_1, true);
    report(match.Enemy_2, false);
}

void ArenaCamera::LateUpdate() {
    GameplayManager* match = GameplayManager::Instance();
    tw::Camera* cam = GetComponent<tw::Camera>();
    if (!match || !cam) return;
    const tw::Rect view = cam->WorldBounds();
    const tw::Rect a = MainGameplayScene::kArena;
    const float hw = view.width / 2, hh = view.height / 2;
    auto clamp = [&](tw::Vec2 p) {
        const float lx = a.x + hw, rx = a.x + a.width - hw;
        // The view may sink below the floor by the banner's height, so the floor stays in sight.
        const float ly = a.y + hh - kBelowFloor, uy = a.y + a.height - hh;
        // On an axis where the view is too large, std::clamp would get a low bound above the high
        // one, which is undefined, so the arena's centre is used.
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
    ReportEdgeIcons(*match, view);
    tw::GameObject* player = match->Player.Get();
    tw::Vec2 target;
    float t;
    if (GameplayManager::PreparedEnds) {
        // Without a noted fighter the camera stays put instead of gliding to an unset point.
        if (!hasFocus_) return;
        target = clamp(focus_);
        // Real time: the glide keeps its pace through the slow motion.
        t = std::min(1.f, tw::Time::unscaledDeltaTime() * speed * 2);
    } else if (player && !GameplayManager::EndGame) {
        target = clamp(player->transform().position());
        // A share of the remaining distance: at speed 4 a 0.05 second frame covers a fifth, and
        // the cap at 1 stops a long frame from overshooting.
        t = std::min(1.f, tw::Time::deltaTime() * speed);
    } else {
        // With no player, or with EndGame set before PreparedEnds, the camera holds still.
        return;
    }
    const tw::Vec2 p = transform().position();
    transform().SetPosition(p + (target - p) * t);
}
