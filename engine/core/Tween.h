#pragma once
#include <array>
#include <functional>
#include <memory>

#include "engine/core/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

class Transform;
struct TweenState;

enum class LoopType { Restart, Yoyo };

// Handle to a running tween; setters chain and do nothing once the tween has ended.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& SetEase(Ease ease);
    // Real (unscaled) time instead of scaled time: runs while the game is paused.
    Tween& SetUpdate(bool realTime);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetDelay(float seconds);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnComplete(std::function<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsComplete() const;

private:
    std::shared_ptr<TweenState> state_;
};

using TweenValue = std::array<float, 4>;

namespace Tweens {
// Generic tweens of up to four floats; the getter is read when the tween starts (after its delay).
Tween To(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
         float end, float duration);
Tween ToVec2(Ref<Object> target, std::function<Vec2()> getter, std::function<void(Vec2)> setter,
             Vec2 end, float duration);
Tween ToColor(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
              Color end, float duration);
Tween ToValues(Ref<Object> target, int dims, std::function<TweenValue()> getter,
               std::function<void(const TweenValue&)> setter, TweenValue end, float duration);

Tween Move(Transform& t, Vec2 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, Vec2 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween Scale(Transform& t, Vec2 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween Rotate(Transform& t, float endZ, float duration);
Tween RotateBy(Transform& t, float byZ, float duration);

// Kills every tween whose target is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int ActiveCount();
}  // namespace Tweens

}  // namespace tw
