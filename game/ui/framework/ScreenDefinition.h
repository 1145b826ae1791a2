#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/ui/framework/ScreenManager.h"

namespace UI {

// Base of every screen, on the root of its template. Carries the staged transition: OnActive
// switches the screen on at scale 0 behind the loading indicator and starts UpdateContent, which
// calls OnCompleted once the owner has set IsCompleted (or the wait runs out); OnCompleted shows
// the screen and hides the previous one.
//
// Owners open a screen with ScreenManager::SetScreen and set IsCompleted in the same frame; the
// screen then shows after one wait of 0.02 s. Derived screens call the base hook first and fill
// their content in OnCompleted.
class ScreenDefinition : public tw::Behaviour {
public:
    // The screen's label; set by the template, equal to its name.
    ScreenManager::labels ID = ScreenManager::labels::None;

    // Opacity the screen is left at when hidden, and where a fresh screen starts.
    static constexpr float kHiddenAlpha = 0.25f;
    static constexpr float kFadeSeconds = 1.f;
    // One step of the content wait.
    static constexpr float kWaitStep = 0.02f;

    bool IsCompleted() const { return isCompleted_; }
    void SetIsCompleted(bool value) { isCompleted_ = value; }

    // Called once by the manager on the screen the menu scene opens with, before it completes.
    virtual void StartUp() {}
    virtual void OnActive();
    virtual void OnDeactive();
    virtual void OnCompleted();

    // Waits for the content in 0.02 s steps of scaled time; the limit is a number of steps
    // (TimeWait / 0.02 summed in single precision: 101 steps for 2 s), not a duration.
    tw::Routine UpdateContent();

private:
    void FadeTo(float alpha);
    bool isCompleted_ = false;
    tw::RoutineHandle waiting_;
    tw::Tween fade_;
};

}  // namespace UI
