/*
 * Builds tweens from a getter, a setter and an end value. The lambdas hold a Ref to the target and
 * test it on each call, so once the target is gone, reading gives a default and writing does
 * nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace tw {

Tween UiTweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> ref(group);
    return Tweens::To(
        Ref<Object>(group), [ref] { return ref ? ref->alpha() : 0.f; },
        [ref](float a) {
            if (ref) ref->SetAlpha(a);
        },
        endAlpha, duration);
}

Tween UiTweens::Fade(Graphic& g, float endAlpha, float duration) {
    Ref<Graphic> ref(g);
    return Tweens::To(
        Ref<Object>(g), [ref] { return ref ? ref->color().a : 0.f; },
        [ref](float a) {
            // Reads the colour again at each step, so red, green and blue changed elsewhere during
            // the fade are kept.
            if (ref) ref->SetColor(ref->color().WithAlpha(a));
        },
        endAlpha, duration);
}

// Writes alpha too, so it competes with a Fade on the same graphic. Plain `Color` would name this
// function here, hence `tw::Color`.
Tween UiTweens::Color(Graphic& g, tw::Color end, float duration) {
    Ref<Graphic> ref(g);
    return Tweens::ToColor(
        Ref<Object>(g), [ref] { return ref ? ref->color() : tw::Color{}; },
        [ref](tw::Color c) {
            if (ref) ref->SetColor(c);
        },
        end, duration);
}

Tween UiTweens::Fill(Image& image, float endAmount, float duration) {
    Ref<Image> ref(image);
    return Tweens::To(
        Ref<Object>(image), [ref] { return ref ? ref->fillAmount() : 0.f; },
        [ref](float a) {
            if (ref) ref->SetFillAmount(a);
        },
        endAmount, duration);
}

}  // namespace tw
