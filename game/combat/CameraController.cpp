#include "game/combat/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/GameplayManager.h"
#include "game/core/DelegateManager.h"

namespace {

using tw::Vec2;

constexpr float kNoLimit = std::numeric_limits<float>::max();
// At most this share of the seen area's width or height counts as near its edge.
constexpr float kEdgeShare = 0.2f;

float Fraction(float t) {
    return std::clamp(t, 0.f, 1.f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Fraction(t);
}

// A view wider than the walls stays between them.
float ClampRange(float v, float lo, float hi) {
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
}

// The edge mark report of one enemy: its place across the view when it is beyond the margin.
struct EdgeReport {
    bool enable = false;
    float scaleX = 0, scaleY = 0;
};

EdgeReport EdgeOf(const tw::GameObject* enemy, float right, float left, float down, float up,
                  float margin) {
    if (!enemy) return {};
    const Vec2 p = enemy->transform().position();
    if (!(p.x >= right + margin || p.x <= left - margin || p.y >= up + margin ||
          p.y <= down - margin))
        return {};
    const float w = right - left, h = up - down;
    return {true, w > 0 ? Fraction((p.x - left) / w) : 0.f,
            h > 0 ? Fraction((p.y - down) / h) : 0.f};
}

}  // namespace

void CameraController::Awake() {
    cam = tw::Ref<tw::Camera>(GetComponent<tw::Camera>());
    if (tw::Camera* c = cam.Get()) scaleValue = c->orthographicSize();
}

void CameraController::LateUpdate() {
    CheckScreenSize();
}

tw::Rect CameraController::PlayAreaViewport() const {
    return playArea ? playArea() : tw::Rect{0, 0, 1, 1};
}

CameraController::Area CameraController::VisibleArea(const tw::Camera& c, Vec2 at) const {
    const tw::Rect v = PlayAreaViewport();
    // Measured about the camera's centre without the shake: the shake only moves the picture.
    const Vec2 lo = c.ViewportToWorldPoint({v.x, v.y}) - transform().position() + at;
    const Vec2 hi =
        c.ViewportToWorldPoint({v.x + v.width, v.y + v.height}) - transform().position() + at;
    return {lo.x, hi.x, lo.y, hi.y};
}

tw::Vec2 CameraController::SteadyPosition() const {
    return transform().position() - shakeOffset_;
}

void CameraController::Shake(float strength) {
    shakeLeft = std::max(shakeLeft, std::clamp(strength, 0.f, kMaxShake));
}

void CameraController::CheckScreenSize() {
    tw::Camera* c = cam.Get();
    if (!c) return;
    // Last frame's shake comes off first, so following and limits see the steady camera.
    const Vec2 at = transform().position() - shakeOffset_;
    transform().SetPosition(at);
    shakeOffset_ = {};
    // The part of the view the player sees past the HUD, at the start of the frame.
    const Area seen = VisibleArea(*c, at);
    const float right = seen.right, left = seen.left;
    const float up = seen.up, down = seen.down;

    GameplayManager* match = GameplayManager::Instance();
    tw::GameObject* player = match ? match->Player.Get() : nullptr;

    const float dt = tw::Time::deltaTime();
    const bool nearEdge = CheckPlayerOutCam(right, left, down, up);
    const float zoomTarget = nearEdge && !GameplayManager::EndGame ? camZoomOut : camZoomIn;
    scaleValue = Lerp(scaleValue, zoomTarget, dt * speedZoom);

    if (GameplayManager::PreparedEnds) {
        c->SetOrthographicSize(Lerp(c->orthographicSize(), camZoomIn, dt * speedZoom * 2));
    } else {
        // Towards a whole size, so the zoom settles instead of creeping.
        c->SetOrthographicSize(
            Lerp(c->orthographicSize(), std::nearbyint(scaleValue), dt * speedZoom));
        if (match) {
            if (tw::GameObject* e1 = match->Enemy_1.Get())
                playerPos = e1->transform().position();
            else if (tw::GameObject* e2 = match->Enemy_2.Get())
                playerPos = e2->transform().position();
            else if (player)
                playerPos = player->transform().position();
        }
    }

    // The range of the camera's centre that keeps the seen area inside the walls, for the size
    // the view has now: measured before the zoom, a view widening against a wall would show what
    // lies beyond it until the zoom settled. The walls meet the edges of the area the HUD leaves
    // free, so nothing of the fight goes under the banner, the skill buttons or the bars.
    const Area now = VisibleArea(*c, at);
    const float limitLeft = wallLeft ? wallLeft->position().x + (at.x - now.left) : -kNoLimit;
    const float limitRight = wallRight ? wallRight->position().x - (now.right - at.x) : kNoLimit;
    const float limitDown = wallDown ? wallDown->position().y + (at.y - now.down) : -kNoLimit;
    const float limitUp = wallUp ? wallUp->position().y - (now.up - at.y) : kNoLimit;
    // The followed point goes to the middle of the seen area, not of the whole screen.
    followOffset_ = at - Vec2{(now.left + now.right) / 2, (now.down + now.up) / 2};
    seenHalf_ = {(now.right - now.left) / 2, (now.up - now.down) / 2};
    if (GameplayManager::PreparedEnds)
        MoveCameraWhenEndGame(limitLeft, limitRight, limitDown, limitUp);
    else if (player && !GameplayManager::EndGame)
        MoveCamera(limitLeft, limitRight, limitDown, limitUp);

    CheckEnermy1Position(right, left, down, up);
    CheckEnermy2Position(right, left, down, up);
    ApplyShake();
}

void CameraController::ApplyShake() {
    // No game time, no shake: a paused match (popup, ad, app in the background) stands still.
    const float dt = tw::Time::deltaTime();
    if (shakeLeft <= 0 || dt <= 0) return;
    shakeLeft = std::max(0.f, shakeLeft - dt * kShakeDecay);
    shakeTime_ += dt;
    // Two detuned waves: a jolt that does not look like a regular wobble.
    shakeOffset_ = Vec2{std::sin(shakeTime_ * 71.f), std::cos(shakeTime_ * 53.f)} * shakeLeft;
    transform().SetPosition(transform().position() + shakeOffset_);
}

void CameraController::MoveTowards(Vec2 target, float left, float right, float down, float up,
                                   float t) {
    const Vec2 clamped{ClampRange(target.x, left, right), ClampRange(target.y, down, up)};
    const Vec2 p = transform().position();
    const Vec2 next = p + (clamped - p) * Fraction(t);
    // A view that has just grown may start outside the range; it never shows past a wall.
    transform().SetPosition({ClampRange(next.x, left, right), ClampRange(next.y, down, up)});
}

void CameraController::MoveCamera(float left, float right, float down, float up) {
    GameplayManager* match = GameplayManager::Instance();
    tw::GameObject* player = match ? match->Player.Get() : nullptr;
    if (!player) return;
    MoveTowards(FramedPoint(*match, *player) + followOffset_, left, right, down, up,
                tw::Time::deltaTime() * speed);
}

Vec2 CameraController::FramedPoint(GameplayManager& match, const tw::GameObject& player) const {
    // The player stays in the middle unless an enemy is close enough to be shown with it: then
    // the middle moves towards the pair's, as far as the player stays well inside the seen area.
    const Vec2 p = player.transform().position();
    const tw::GameObject* nearest = nullptr;
    float best = 0;
    for (const tw::GameObject* e : {match.Enemy_1.Get(), match.Enemy_2.Get()}) {
        if (!e || !e->activeInHierarchy()) continue;
        const float d = (e->transform().position() - p).Length();
        if (!nearest || d < best) nearest = e, best = d;
    }
    if (!nearest) return p;
    const Vec2 half = (nearest->transform().position() - p) * 0.5f;
    const float capX = std::max(0.f, seenHalf_.x - kKeepPlayerIn);
    const float capY = std::max(0.f, seenHalf_.y - kKeepPlayerIn);
    return p + Vec2{std::clamp(half.x, -capX, capX), std::clamp(half.y, -capY, capY)};
}

void CameraController::MoveCameraWhenEndGame(float left, float right, float down, float up) {
    if (playerPos == Vec2{}) return;
    // Real time: the glide keeps its pace through the knock-out's slow motion.
    MoveTowards(playerPos + followOffset_, left, right, down, up,
                tw::Time::unscaledDeltaTime() * speed * 2);
}

bool CameraController::CheckPlayerOutCam(float right, float left, float down, float up) const {
    GameplayManager* match = GameplayManager::Instance();
    const tw::GameObject* player = match ? match->Player.Get() : nullptr;
    if (!player) return false;
    const Vec2 p = player->transform().position();
    // The seen area between the HUD's bands is low; a margin that took most of it would keep
    // the camera zoomed out with the player in the middle.
    const float mx = std::min(numToScale, (right - left) * kEdgeShare);
    const float my = std::min(numToScale, (up - down) * kEdgeShare);
    return p.x >= right - mx || p.x <= left + mx || p.y >= up - my || p.y <= down + my;
}

void CameraController::CheckEnermy1Position(float right, float left, float down, float up) const {
    GameplayManager* match = GameplayManager::Instance();
    if (!match || !DelegateManager::OnEnemyOffViewCallback.HasHandlers()) return;
    const EdgeReport r = EdgeOf(match->Enemy_1.Get(), right, left, down, up, numToShowEnermyIcon);
    DelegateManager::OnEnemyOffViewCallback.Invoke(1, r.enable, r.scaleX, r.scaleY);
}

void CameraController::CheckEnermy2Position(float right, float left, float down, float up) const {
    GameplayManager* match = GameplayManager::Instance();
    if (!match || !DelegateManager::OnEnemyOffViewCallback.HasHandlers()) return;
    const EdgeReport r = EdgeOf(match->Enemy_2.Get(), right, left, down, up, numToShowEnermyIcon);
    DelegateManager::OnEnemyOffViewCallback.Invoke(2, r.enable, r.scaleX, r.scaleY);
}
