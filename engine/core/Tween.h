#pragma once
#include <array>
#include <memory>
#include <utility>

#include "engine/core/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TweenCallable.h"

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
    Tween& OnComplete(TweenCallable<void()> callback);
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsComplete() const;

private:
    std::shared_ptr<TweenState> state_;
};

using TweenValue = std::array<float, 4>;

namespace Tweens {
// Generic tweens of up to four floats; the getter is read when the tween starts (after its delay).
// Getters and setters are kept inside the tween when small (see TweenCallable): a few pointers
// or handles each.
Tween ToValues(Ref<Object> target, int dims, TweenCallable<TweenValue()> getter,
               TweenCallable<void(const TweenValue&)> setter, TweenValue end, float duration);

template <class Getter, class Setter>
Tween To(Ref<Object> target, Getter getter, Setter setter, float end, float duration) {
    return ToValues(
        target, 1,
        [g = std::move(getter)] {
            return TweenValue{g(), 0, 0, 0};
        },
        [st = std::move(setter)](const TweenValue& v) { st(v[0]); }, {end, 0, 0, 0}, duration);
}
template <class Getter, class Setter>
Tween ToVec2(Ref<Object> target, Getter getter, Setter setter, Vec2 end, float duration) {
    return ToValues(
        target, 2,
        [g = std::move(getter)] {
            const Vec2 v = g();
            return TweenValue{v.x, v.y, 0, 0};
        },
        [st = std::move(setter)](const TweenValue& v) {
            st(Vec2{v[0], v[1]});
        },
        {end.x, end.y, 0, 0}, duration);
}
template <class Getter, class Setter>
Tween ToColor(Ref<Object> target, Getter getter, Setter setter, Color end, float duration) {
    return ToValues(
        target, 4,
        [g = std::move(getter)] {
            const Color c = g();
            return TweenValue{c.r, c.g, c.b, c.a};
        },
        [st = std::move(setter)](const TweenValue& v) {
            st(Color{v[0], v[1], v[2], v[3]});
        },
        {end.r, end.g, end.b, end.a}, duration);
}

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
