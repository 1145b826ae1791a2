/*
 * Shows and hides a full screen. OnActive starts the fade-in, keeps the screen at zero scale
 * behind the loading screen and starts UpdateContent; OnCompleted then restores the scale, hides
 * the loading screen and hands the screen to ScreenManager::SwitchScreen.
 */
#include "game/ui/framework/ScreenDefinition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/framework/UiTemplates.h"

namespace UI {

// One fade at a time: a screen shown again before its last fade ended must not be pulled back.
void ScreenDefinition::FadeTo(float alpha) {
    fade_.Kill();
    if (auto* group = GetComponent<tw::CanvasGroup>())
        fade_ = tw::UiTweens::Fade(*group, alpha, kFadeSeconds);
}

void ScreenDefinition::OnActive() {
    tw::GameObject& go = gameObject();
    tw::CanvasGroup* group = go.GetComponent<tw::CanvasGroup>();
    // The group has to exist before FadeTo, which starts no fade without one. A new group begins
    // at the hidden alpha, so the first showing fades in too.
    if (!group) {
        group = &go.AddComponent<tw::CanvasGroup>();
        group->SetAlpha(kHiddenAlpha);
    }
    FadeTo(1.f);
    // Content must be reported after this call, since a flag set earlier is lost here.
    isCompleted_ = false;
    go.SetActive(true);
    if (tw::RectTransform* rt = RectOf(go)) rt->Stretch();
    go.transform().SetLocalScale({0, 0});
    if (tw::GameObject* loading = ScreenManager::Instance().LoadingScreen())
        loading->SetActive(true);
    // Asked for again while still waiting: the wait starts over instead of running twice.
    if (waiting_) StopRoutine(waiting_);
    waiting_ = StartRoutine(UpdateContent());
}

// Ends on the flag or on TimeWait, whichever comes first, so a screen whose content is never
// reported is still shown.
tw::Routine ScreenDefinition::UpdateContent() {
    float counter = 0;
    while (true) {
        if (isCompleted_) break;
        co_await tw::WaitForSeconds{kWaitStep};
        counter += kWaitStep;
        if (counter >= ScreenManager::Instance().TimeWait) break;
    }
    waiting_ = {};
    OnCompleted();
}

void ScreenDefinition::OnCompleted() {
    gameObject().transform().SetLocalScale({1, 1});
    if (tw::GameObject* loading = ScreenManager::Instance().LoadingScreen())
        loading->SetActive(false);
    ScreenManager::Instance().SwitchScreen(*this);
}

void ScreenDefinition::OnDeactive() {
    FadeTo(kHiddenAlpha);
    gameObject().SetActive(false);
    isCompleted_ = false;
}

}  // namespace UI
