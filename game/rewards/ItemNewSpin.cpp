/*
 * Drives the parts of one prize slot: icon and caption, timed light, taken mark and winner's pop.
 * ShowLight restarts the timer on each visit until SetReward raises isLock, which also overrules a
 * timer already running.
 */
#include "game/rewards/ItemNewSpin.h"

#include "engine/core/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Show.h"
#include "game/core/Ultility.h"

tw::Vec2 ItemNewSpin::IconSize(const tw::Sprite& sprite, tw::Vec2 threshold) {
    const tw::Vec2 px = sprite.pixelSize();
    const tw::Vec2 pivotPx{sprite.pivot().x * px.x, sprite.pivot().y * px.y};
    // A 100 × 80 sprite with its pivot at the centre asks for {50, 40} × 5 = {250, 200} before the
    // fit.
    return Ultility::FitIconSize(pivotPx * 5.f, threshold);
}

void ItemNewSpin::InitUI(const tw::SpriteRef& sprite, const std::string& amount, bool locked) {
    if (tw::Text* t = txtValue.Get()) t->SetText("+" + amount);
    if (tw::Image* icon = imgIcon.Get()) {
        icon->SetSprite(sprite);
        if (sprite) {
            if (tw::RectTransform* rt = icon->rectTransform())
                rt->SetSizeDelta(IconSize(*sprite, thresholdSize));
        }
    }
    Show(objHighLight, false);
    Show(objLock, locked);
}

void ItemNewSpin::ShowLight(float delayTime) {
    if (isLock) return;
    // Without this, an older timer could end in the middle of the new lighting.
    StopRoutine(light_);
    light_ = StartRoutine(LightLoop(delayTime));
}

tw::Routine ItemNewSpin::LightLoop(float delayTime) {
    Show(objLight, true);
    co_await tw::WaitForSeconds{delayTime};
    // Checked again after the wait, because SetReward may have run meanwhile.
    if (!isLock) Show(objLight, false);
}

void ItemNewSpin::SetReward() {
    isLock = true;
    Show(objLight, true);
}

void ItemNewSpin::TurnOnHighlight() {
    if (tw::Image* icon = imgIcon.Get()) {
        tw::Transform& t = icon->gameObject().transform();
        t.SetLocalScale({3, 3});
        pop_ = tw::Tweens::Scale(t, tw::Vec2{1.3f, 1.3f}, 0.6f).SetEase(tw::Ease::OutBounce);
    }
    Show(objHighLight, true);
}

void ItemNewSpin::UnlockSlot() {
    Show(objLock, false);
}
