/*
 * Pointer events set the hover and press flags and start the scale tweens, while LateUpdate moves
 * the tint toward the colour that the current state asks for. Because that state is worked out
 * afresh each time, a change in a canvas group above shows without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tw {

void Button::Awake() {
    if (!target_) target_ = GetComponent<Graphic>();
}

Graphic* Button::targetGraphic() const {
    return target_.Get();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->interactable())
            return false;
    return true;
}

Color Button::TargetTint() const {
    // The order ranks the states: disabled hides pressed, and pressed hides hovered.
    if (!IsInteractable()) return colors_.disabled;
    if (pressed_) return colors_.pressed;
    if (hovered_) return colors_.highlighted;
    return colors_.normal;
}

void Button::OnEnable() {
    if (Graphic* g = targetGraphic()) g->SetTint(TargetTint());
}

void Button::OnDisable() {
    // The event system skips disabled handlers, so the up or exit that would clear these flags may
    // never arrive.
    pressed_ = hovered_ = false;
    if (scaled_) {
        transform().SetLocalScale(baseScale_);
        scaled_ = false;
    }
    if (Graphic* g = targetGraphic()) g->SetTint(colors_.normal);
}

void Button::LateUpdate() {
    Graphic* g = targetGraphic();
    if (!g) return;
    Color want = TargetTint();
    Color cur = g->tint();
    if (cur == want) return;
    // Linear cross-fade over fadeDuration of real time.
    float step = colors_.fadeDuration > 0 ? Time::unscaledDeltaTime() / colors_.fadeDuration : 1.f;
    // The step limits each channel separately: with the default 0.1 s, a change of 0.22 takes
    // about 22 ms. A duration of zero gives a step of 1.
    g->SetTint({Mathf::MoveTowards(cur.r, want.r, step), Mathf::MoveTowards(cur.g, want.g, step),
                Mathf::MoveTowards(cur.b, want.b, step), Mathf::MoveTowards(cur.a, want.a, step)});
}

void Button::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable() || pressed_) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    if (pressScale_ != 1) {
        // Recorded only on the first scaled press since enabling; a press during the spring-back
        // would otherwise take a half-grown size as the resting scale.
        if (!scaled_) baseScale_ = transform().localScale();
        scaled_ = true;
        Tweens::Kill(transform());
        Tweens::Scale(transform(), baseScale_ * pressScale_, 0.08f).SetUpdate(true);
    }
}

void Button::OnPointerUp(PointerEventData& e) {
    // Only the pointer that started the press can end it, so a second finger lifting changes
    // nothing.
    if (!pressed_ || e.pointerId != pressPointer_) return;
    pressed_ = false;
    pressPointer_ = -1;
    if (scaled_) {
        Tweens::Kill(transform());
        Tweens::Scale(transform(), baseScale_, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

}  // namespace tw
