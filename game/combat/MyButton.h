#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "game/combat/MyInputManager.h"

namespace tw {
class Image;
}  // namespace tw

// A hold button: press and release events, and in the `updating` state a while-held event every
// frame (through MyInputManager). Two independent flags disable it: a missing resource (shown
// grey) and a cool-down (look unchanged). A button disabled while held gets one last while-held
// call and then counts as released.
class MyButton : public tw::Behaviour,
                 public tw::IPointerDownHandler,
                 public tw::IPointerUpHandler {
public:
    enum class MyButtonState { none = 0, updating = 1 };

    tw::UiEvent<> onMouseDown, onMouseUp, onMouseUpdating;
    MyButtonState myButtonState = MyButtonState::none;
    tw::Color preColor;
    tw::Color curColor = tw::Color::RGBA(255, 0, 0);
    tw::Color disableColor = tw::Color::RGBA(128, 128, 128);
    tw::Ref<tw::Image> imgButton;
    bool isUpdate = false;
    bool callUpdateOnce = false;
    bool isDisable_Mana = false;
    bool isDisable_CoolDown = false;
    bool isButtonDown = false;

    void SetDisableButton_Mana(bool _value);
    void SetDisableButton_CoolDown(bool _value);
    void OnUpdate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(tw::PointerEventData& e) override;
    void OnPointerUp(tw::PointerEventData& e) override;

private:
    void SetColor(tw::Color c);
    MulticastDelegate<void()>::Token update_;
};
