/*
 * Adds sound and scale feedback to the engine's button. The pointer handlers call the base one
 * first, then start a tween only if Reacts() allows it. They rely on Awake having recorded the
 * resting scale and the optional hover frame. The button's own scale is driven by scale_ and the
 * frame's by hoverScale_, so the two can run at once.
 */
#include "game/ui/framework/UIButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/services/AudioManager.h"

namespace UI {

void UIButton::Awake() {
    tw::Button::Awake();
    // Later scales are worked out from this one: a button made at 0.5 shrinks to 0.475 when
    // pressed.
    vec3Default = transform().localScale();
    // Looks at direct children only and ends at the first one named "hover", even if it has no
    // image; the button itself then grows under the pointer instead.
    for (int i = 0; i < transform().childCount(); ++i) {
        tw::GameObject& child = transform().GetChild(i)->gameObject();
        if (child.name() != "hover") continue;
        hover = child.GetComponent<tw::Image>();
        break;
    }
}

void UIButton::OnDisable() {
    tw::Button::OnDisable();
    // A button hidden mid-press comes back at its own size.
    scale_.Kill();
    hoverScale_.Kill();
    transform().SetLocalScale(vec3Default);
    if (tw::Image* frame = hover.Get()) frame->gameObject().SetActive(false);
}

void UIButton::ScaleTo(tw::Vec2 scale, float seconds) {
    // The previous tween is dropped first, so that a quick release does not leave two of them
    // pulling the same scale in different directions.
    scale_.Kill();
    scale_ = tw::Tweens::Scale(transform(), scale, seconds).SetUpdate(true);
}

void UIButton::OnPointerDown(tw::PointerEventData& e) {
    tw::Button::OnPointerDown(e);
    if (AudioManager* audio = AudioManager::InstanceIfExists(); audio && clickOnPress)
        audio->PlayClickButtonSound();
    if (Reacts()) ScaleTo(vec3Default * kPressScale, kReactSeconds);
}

void UIButton::OnPointerUp(tw::PointerEventData& e) {
    tw::Button::OnPointerUp(e);
    if (Reacts()) ScaleTo(vec3Default, kReactSeconds);
}

void UIButton::OnPointerEnter(tw::PointerEventData& e) {
    tw::Button::OnPointerEnter(e);
    if (!Reacts()) return;
    if (tw::Image* frame = hover.Get()) {
        frame->gameObject().SetActive(true);
        // A shrink-out still running from a quick exit would otherwise switch the frame off again
        // when it completes.
        hoverScale_.Kill();
        hoverScale_ = tw::Tweens::Scale(frame->transform(), tw::Vec2{1, 1}, kHoverFrameSeconds)
                          .SetEase(tw::Ease::OutBack)
                          .SetUpdate(true);
    } else {
        ScaleTo(vec3Default * kHoverScale, kReactSeconds);
    }
}

void UIButton::OnPointerExit(tw::PointerEventData& e) {
    tw::Button::OnPointerExit(e);
    if (!Reacts()) return;
    ScaleTo(vec3Default, kReactSeconds);
    if (tw::Image* frame = hover.Get()) {
        hoverScale_.Kill();
        // The callback runs later, when the frame may already be gone, so it holds a handle and
        // checks it.
        const tw::Ref<tw::GameObject> frameObject(frame->gameObject());
        hoverScale_ = tw::Tweens::Scale(frame->transform(), vec3Default, kHoverFrameOutSeconds)
                          .SetUpdate(true)
                          .OnComplete([frameObject] {
                              if (tw::GameObject* g = frameObject.Get()) g->SetActive(false);
                          });
    }
}

void UIButton::OnPointerClick(tw::PointerEventData& e) {
    tw::Button::OnPointerClick(e);
}

void UIButton::OnSetButtonColor(bool isInteractable) {
    if (tw::Image* image = gameObject().GetComponentInChildren<tw::Image>(true)) {
        // Only the alpha is replaced, so the image keeps its tint.
        tw::Color c = image->color();
        c.a = isInteractable ? 1.f : 0.5f;
        image->SetColor(c);
    }
    SetInteractable(isInteractable);
}

UIButton& CreateUIButton(tw::GameObject& parent, const std::string& name, const std::string& label,
                         tw::Color color, tw::Vec2 size) {
    // The last argument is 30% of the height, at most 40: a height of 110 gives 33, one of 200
    // gives 40 rather than 60.
    tw::Image& face =
        tw::UiFactory::CreatePanel(parent, name, color, std::min(size.y * 0.3f, 40.f));
    tw::GameObject& g = face.gameObject();
    tw::UiFactory::RectOf(g).SetSizeDelta(size);
    tw::Text& t = tw::UiFactory::CreateText(g, "Text", label, size.y * 0.38f);
    tw::UiFactory::RectOf(t.gameObject()).Stretch(12, 6, 12, 6);
    UIButton& b = g.AddComponent<UIButton>();
    b.SetTargetGraphic(&face);
    return b;
}

}  // namespace UI
