#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/core/DelegateManager.h"

namespace UI {

enum class NotifyType { DailyReward = 0, TimeReward = 1, Upgrade = 2, ChangeHero = 3 };

// A badge that lights up when the play-time clock announces something to claim or to do. It
// listens only while enabled: an announcement made while it is hidden is missed, and the badge
// shows the next one.
//
// The reward badges also switch the button they sit on between its idle look (the badge parent's
// child 0) and its ready-to-claim look (child 1).
class NotifyIcon : public tw::Behaviour {
public:
    // --- settings ---
    NotifyType type = NotifyType::Upgrade;
    tw::Ref<tw::Image> icon;  // the image on the same object when not set

    void OnEnable() override;
    void OnDisable() override;

    void DailyRewardFunc(bool s);
    void TimeRewardFunc(bool s);
    void UpgradeFunc(bool s);
    void ChangeHeroFunc(bool s);

private:
    using Event = MulticastDelegate<void(bool)>;
    static Event& EventOf(NotifyType type);
    void Light(bool s);
    void SwitchLook(bool ready);
    Event::Token token_;
    NotifyType subscribed_ = NotifyType::Upgrade;
};

}  // namespace UI
