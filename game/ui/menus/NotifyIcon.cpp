/*
 * Each badge kind maps to one announcement event, and the flag that event carries turns the badge
 * image on or off. Enabling adds a handler bound to the kind set at that moment, and disabling
 * removes it through the stored token. The two reward kinds also pass the flag on to the looks of
 * their button.
 */
#include "game/ui/menus/NotifyIcon.h"

#include "engine/core/GameObject.h"

namespace UI {

NotifyIcon::Event& NotifyIcon::EventOf(NotifyType type) {
    switch (type) {
        case NotifyType::DailyReward:
            return DelegateManager::OnNotifyDailyRewardCallback;
        case NotifyType::TimeReward:
            return DelegateManager::OnNotifyTimeRewardCallback;
        case NotifyType::Upgrade:
            return DelegateManager::OnNotifyUpgradeCallback;
        case NotifyType::ChangeHero:
            break;
    }
    return DelegateManager::OnNotifyChangeHeroCallback;
}

void NotifyIcon::OnEnable() {
    if (!icon) icon = GetComponent<tw::Image>();
    // The handler holds a Ref and tests it, so a call that comes after the badge is gone does
    // nothing.
    const tw::Ref<NotifyIcon> self(this);
    const NotifyType kind = type;
    token_ = EventOf(kind).Add([self, kind](bool s) {
        NotifyIcon* badge = self.Get();
        if (!badge) return;
        switch (kind) {
            case NotifyType::DailyReward:
                badge->DailyRewardFunc(s);
                break;
            case NotifyType::TimeReward:
                badge->TimeRewardFunc(s);
                break;
            case NotifyType::Upgrade:
                badge->UpgradeFunc(s);
                break;
            case NotifyType::ChangeHero:
                badge->ChangeHeroFunc(s);
                break;
        }
    });
    // Kept beside the token because `type` is public: if it changes while enabled, removal must
    // still go to the event that issued the token.
    subscribed_ = kind;
}

void NotifyIcon::OnDisable() {
    EventOf(subscribed_).Remove(token_);
}

void NotifyIcon::Light(bool s) {
    if (tw::Image* image = icon.Get()) image->SetEnabled(s);
}

void NotifyIcon::SwitchLook(bool ready) {
    tw::Transform* parent = transform().parent();
    if (!parent || parent->childCount() < 2) return;
    parent->GetChild(1)->gameObject().SetActive(ready);
    parent->GetChild(0)->gameObject().SetActive(!ready);
}

void NotifyIcon::DailyRewardFunc(bool s) {
    Light(s);
    SwitchLook(s);
}

void NotifyIcon::TimeRewardFunc(bool s) {
    Light(s);
    SwitchLook(s);
}

void NotifyIcon::UpgradeFunc(bool s) {
    Light(s);
}

void NotifyIcon::ChangeHeroFunc(bool s) {
    Light(s);
}

}  // namespace UI
