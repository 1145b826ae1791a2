#pragma once
#include "engine/time/TimeSpan.h"
#include "game/core/MulticastDelegate.h"

// The game's global notifications. Services raise them after each change; widgets add their
// handler when enabled and remove it when disabled, so a hidden widget hears nothing. Raising a
// callback nobody listens to does nothing.
class DelegateManager {
public:
    DelegateManager() = delete;

    using OnChangeGoldDelegate = MulticastDelegate<void()>;
    using OnChangeGemDelegate = MulticastDelegate<void()>;
    using OnChangeLevelDelegate = MulticastDelegate<void()>;
    using OnChangeVideoDelegate = MulticastDelegate<void()>;
    // status: the badge should show.
    using OnNotifyChangeHeroDelegate = MulticastDelegate<void(bool status)>;
    using OnNotifyDailyRewardDelegate = MulticastDelegate<void(bool status)>;
    using OnNotifyTimeRewardDelegate = MulticastDelegate<void(bool status)>;
    using OnNotifyUpgradeDelegate = MulticastDelegate<void(bool status)>;
    // end: the count has reached its end; the rest is the time to show.
    using OnUpdateTotalPlaytime = MulticastDelegate<void(bool end, int mm, int ss)>;
    using OnUpdateRemainingTime = MulticastDelegate<void(bool end, int hh, int mm, int ss)>;
    using OnUpdateFreeGemShopTime = MulticastDelegate<void(bool end, int hh, int mm, int ss)>;
    using OnUpdateRemainingDay = MulticastDelegate<void(tw::TimeSpan timeSpan)>;
    using OnUpdateSpecialSpinTime = MulticastDelegate<void(bool end, int hh, int mm, int ss)>;

    // Raised by the player's record when its properties change.
    static inline OnChangeGoldDelegate OnChangeGoldCallback;
    static inline OnChangeGemDelegate OnChangeGemCallback;
    static inline OnChangeLevelDelegate OnChangeLevelCallback;
    static inline OnChangeVideoDelegate OnChangeVideoCallback;
    // Raised by the reward clock's checks.
    static inline OnNotifyChangeHeroDelegate OnNotifyChangeHeroCallback;
    static inline OnNotifyDailyRewardDelegate OnNotifyDailyRewardCallback;
    static inline OnNotifyTimeRewardDelegate OnNotifyTimeRewardCallback;
    static inline OnNotifyUpgradeDelegate OnNotifyUpgradeCallback;
    // Raised by the reward clock's timers.
    static inline OnUpdateTotalPlaytime OnUpdateTotalPlaytimeCallback;
    static inline OnUpdateRemainingTime OnUpdateRemainingTimeCallback;
    static inline OnUpdateFreeGemShopTime OnUpdateFreeGemShopCallback;
    static inline OnUpdateRemainingDay OnUpdateRemainingDayCallback;
    static inline OnUpdateSpecialSpinTime OnUpdateSpecialSpinTimeCallback;

    static void DlgOnUpdateTotalPlaytime(bool isEnd, int mm, int ss) {
        OnUpdateTotalPlaytimeCallback.Invoke(isEnd, mm, ss);
    }
    static void DlgOnUpdateRemainingTime(bool isEnd, int hh, int mm, int ss) {
        OnUpdateRemainingTimeCallback.Invoke(isEnd, hh, mm, ss);
    }
};
