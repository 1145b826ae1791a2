/*
 * Builds colour and alpha tweens whose callbacks hold a Ref to the renderer and test it before
 * each use, so an empty one is never read or written.
 */
#include "engine/render/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"

namespace tw {

Tween SpriteTweens::Color(SpriteRenderer& s, tw::Color end, float duration) {
    Ref<SpriteRenderer> ref(s);
    return Tweens::ToColor(
        Ref<Object>(s), [ref] { return ref ? ref->color() : tw::Color{}; },
        [ref](tw::Color c) {
            if (ref) ref->SetColor(c);
        },
        end, duration);
}

Tween SpriteTweens::Fade(SpriteRenderer& s, float endAlpha, float duration) {
    Ref<SpriteRenderer> ref(s);
    return Tweens::To(
        Ref<Object>(s), [ref] { return ref ? ref->color().a : 0.f; },
        [ref](float a) {
            // Starts from the current colour, so red, green and blue changed during the fade
            // survive.
            if (ref) ref->SetColor(ref->color().WithAlpha(a));
        },
        endAlpha, duration);
}

}  // namespace tw
