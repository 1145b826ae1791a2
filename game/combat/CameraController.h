#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameplayManager;
namespace tw {
class Camera;
class GameObject;
class Transform;
}  // namespace tw

// The match camera, after every other update of the frame: follows the player without showing
// beyond the arena's walls, zooms out when the player comes close to the edge of the view and
// back in when the player is well inside, tells the HUD where enemies out of view are, and once
// the end is announced zooms in and glides, in real time so that the slow motion does not drag
// it, to the fighter the match ends on.
class CameraController : public tw::Behaviour {
public:
    // --- settings ---
    float speed = 4;  // follow speed
    // The view's limits while following: it never shows left of wallLeft's x, right of
    // wallRight's x, below wallDown's y or above wallUp's y.
    tw::Ref<tw::Transform> wallLeft, wallRight, wallDown, wallUp;
    // A player this close to the view's edge makes the camera zoom out.
    float numToScale = 2;
    // An enemy this far beyond the view's edge gets an edge mark.
    float numToShowEnermyIcon = 1;
    float camZoomIn = 15;   // orthographic size zoomed in
    float camZoomOut = 20;  // orthographic size zoomed out
    float speedZoom = 3;

    // --- state ---
    tw::Ref<tw::Camera> cam;
    float scaleValue = 0;  // the smoothed zoom target
    // Where the end is shown: the first enemy present (else the player) on the last frame
    // before the end was announced. (0, 0) until set.
    tw::Vec2 playerPos;
    // World units of shake still to come; eases off over scaled time.
    float shakeLeft = 0;
    static constexpr float kMaxShake = 0.6f;
    static constexpr float kShakeDecay = 2.5f;  // units of shake lost per second

    // A jolt of `strength` world units (a big hit, the knock-out); a stronger one running keeps on.
    void Shake(float strength);
    // The part of the screen the fight is seen in, as screen fractions: what the HUD that set
    // playArea leaves free, the whole screen without one.
    tw::Rect PlayAreaViewport() const;
    // Set by the match HUD; asked every frame, since the HUD's bands follow the screen's insets.
    std::function<tw::Rect()> playArea;
    // Where the camera stands without this frame's shake.
    tw::Vec2 SteadyPosition() const;

    // The whole per-frame behaviour.
    void CheckScreenSize();
    // Moves towards the player, clamped to the allowed range of the camera's centre.
    void MoveCamera(float left, float right, float down, float up);
    // Moves towards playerPos, clamped the same way, on real time.
    void MoveCameraWhenEndGame(float left, float right, float down, float up);
    // True when the player is within numToScale of the view's edges.
    bool CheckPlayerOutCam(float right, float left, float down, float up) const;
    // Shows or hides the HUD's edge mark of each enemy.
    void CheckEnermy1Position(float right, float left, float down, float up) const;
    void CheckEnermy2Position(float right, float left, float down, float up) const;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Area {
        float left, right, down, up;
    };
    Area VisibleArea(const tw::Camera& c, tw::Vec2 at) const;
    tw::Vec2 FramedPoint(GameplayManager& match, const tw::GameObject& player) const;
    void ApplyShake();
    void MoveTowards(tw::Vec2 target, float left, float right, float down, float up, float t);

    // How far inside the seen area's edges the player stays while an enemy is framed with it.
    static constexpr float kKeepPlayerIn = 1.f;
    tw::Vec2 seenHalf_;      // half extents of the seen area
    tw::Vec2 followOffset_;  // camera centre minus the seen area's centre
    tw::Vec2 shakeOffset_;   // this frame's shake, taken off again next frame
    float shakeTime_ = 0;
};
