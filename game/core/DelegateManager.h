#pragma once
#include "engine/time/TimeSpan.h"
#include "game/core/MulticastDelegate.h"

namespace tw {
class GameObject;
}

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
    // The match. fighter: the fighter's root object; isPlayer: it is the player's hero.
    using OnFighterHealthDelegate = MulticastDelegate<void(tw::GameObject& fighter, bool isPlayer,
                                                           int current, int maxH, bool now)>;
    // final: the knock-out decides the match (the player's, or the last enemy's); isWin: the
    // fallen fighter is an enemy.
    using OnKnockedOutDelegate =
        MulticastDelegate<void(tw::GameObject& fighter, bool isWin, bool final)>;
    using OnNextEnemyDelegate = MulticastDelegate<void()>;
    using OnMatchEndedDelegate = MulticastDelegate<void(bool isWin)>;
    // skill: the SkillType; the skill is blocked for the share (maxTime - timeP) / maxTime.
    using OnSkillProgressDelegate = MulticastDelegate<void(int skill, float timeP, float maxTime)>;
    using OnSkillsReadyDelegate = MulticastDelegate<void()>;
    using OnChangeBoostersDelegate = MulticastDelegate<void()>;
    // enemy: 1 or 2; enable: out of view; scaleX, scaleY: where across the view, 0 to 1.
    using OnEnemyOffViewDelegate =
        MulticastDelegate<void(int enemy, bool enable, float scaleX, float scaleY)>;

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
    // Raised by the match: the fighters report their health, the controller the knock-outs, the
    // next enemy and the end, the skills their blocking and the boosters used, the camera the
    // enemies out of view. The match HUD listens while it is enabled.
    static inline OnFighterHealthDelegate OnFighterHealthCallback;
    static inline OnKnockedOutDelegate OnKnockedOutCallback;
    static inline OnNextEnemyDelegate OnNextEnemyCallback;
    static inline OnMatchEndedDelegate OnMatchEndedCallback;
    // Raised when the player's skills start: the HUD empties its overlays and shows the counts.
    static inline OnSkillsReadyDelegate OnSkillsReadyCallback;
    static inline OnSkillProgressDelegate OnSkillProgressCallback;
    static inline OnChangeBoostersDelegate OnChangeBoostersCallback;
    static inline OnEnemyOffViewDelegate OnEnemyOffViewCallback;

    static void DlgOnUpdateTotalPlaytime(bool isEnd, int mm, int ss) {
        OnUpdateTotalPlaytimeCallback.Invoke(isEnd, mm, ss);
    }
    static void DlgOnUpdateRemainingTime(bool isEnd, int hh, int mm, int ss) {
        OnUpdateRemainingTimeCallback.Invoke(isEnd, hh, mm, ss);
    }
};
