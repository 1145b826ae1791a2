#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tw {
class GameObject;
}

namespace UI {

// The game's button: the standard button, plus the click sound on every press (also on a button
// that cannot be pressed, so the player hears the tap), a slight shrink while held and a slight
// grow (or its "hover" child frame) under the pointer. Every reaction runs on real time, so
// buttons answer while the game is paused, and returns to the scale the button was made with.
class UIButton : public tw::Button {
public:
    static constexpr float kPressScale = 0.95f;
    static constexpr float kHoverScale = 1.02f;
    static constexpr float kReactSeconds = 0.1f;
    static constexpr float kHoverFrameSeconds = 0.2f;
    static constexpr float kHoverFrameOutSeconds = 0.05f;

    // --- settings ---
    bool isScale = true;
    // Off for a button whose own handler plays the click (its popup's rules say so), so that a
    // tap clicks once.
    bool clickOnPress = true;

    // Found at creation: the image of the child named "hover", and the scale to return to.
    tw::Ref<tw::Image> hover;
    tw::Vec2 vec3Default{1, 1};

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(tw::PointerEventData& e) override;
    void OnPointerUp(tw::PointerEventData& e) override;
    void OnPointerEnter(tw::PointerEventData& e) override;
    void OnPointerExit(tw::PointerEventData& e) override;
    void OnPointerClick(tw::PointerEventData& e) override;

    // Dims the button's first image to half opacity and makes it unpressable, or the reverse.
    void OnSetButtonColor(bool isInteractable);

private:
    bool Reacts() const { return isScale && IsInteractable(); }
    void ScaleTo(tw::Vec2 scale, float seconds);
    tw::Tween scale_;
    tw::Tween hoverScale_;
};

// A rounded button with a label child named "Text", as tw::UiFactory::CreateButton makes one, but
// the game's own button: it clicks when pressed.
UIButton& CreateUIButton(tw::GameObject& parent, const std::string& name, const std::string& label,
                         tw::Color color, tw::Vec2 size = {320, 110});

}  // namespace UI
