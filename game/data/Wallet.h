#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/UserDataSave.h"

// The ledger of what the player owns. Every change to the record (gold, gems, experience and
// level, boosters, heroes, videos, wheel slots) and the markers it pays for outside the record
// (claim stamps, cool-downs, consumed purchases) goes through Commit: checked against the
// committed balance, applied to the record at once and saved with its markers in one store
// commit, so a kill at any instant leaves either none of the change on disk or all of it. Sums
// saturate at the 32-bit limits instead of wrapping round.
//
// The counting animations move only the balance shown (ShownGold / ShownGem, which BalanceText
// reads): ten steps of amount / 10, 0.02 s apart, then the remainder. They run as routines of
// `runner` (the data manager, which lives for the whole run, so a count started by a popup
// finishes after it closes). The routines use this wallet, so it must live as long as the runner:
// make it its member.
class Wallet {
public:
    static constexpr int kEffectSteps = 10;
    static constexpr float kEffectStepSeconds = 0.02f;

    // The sounds played before a counting animation starts; empty ones stay silent.
    struct Sounds {
        std::function<void()> addGold;
        std::function<void()> addGem;
        std::function<void()> subGoldGem;
    };

    // One transaction. Negative amounts are prices.
    struct Change {
        int gold = 0;
        int gem = 0;
        // The shown balance counts to the new one (with its sound) instead of jumping.
        bool counted = true;
        // Everything else the change is: the thing bought or claimed in the record, and the
        // markers outside it (PlayerPrefs writes). Runs after the balance changed, inside the
        // store commit; it may commit further changes, which then join this one.
        std::function<void()> apply;
    };

    // `save` writes the record (the data manager's SaveUserData); by default UserDataStore::Save.
    Wallet(UserDataSave& data, tw::Component& runner, std::function<void()> save = {})
        : data_(data), runner_(runner), save_(std::move(save)) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    Sounds sounds;

    // The committed balance pays `gold` and `gem` (both >= 0).
    bool CanPay(int gold, int gem = 0) const;
    // False, changing nothing, when a price is more than the committed balance. Otherwise the
    // change is in the record and committed to the store when this returns, so an analytics
    // line written after it never names money that was not saved.
    bool Commit(const Change& change);
    // Runs `apply` as one commit of the record and its markers (a claim that pays nothing, a
    // marker set beside other changes).
    void CommitMarkers(const std::function<void()>& apply) {
        Commit({.counted = false, .apply = apply});
    }

    // Payouts and prices without a check or animation (a purchase granted by the store, a tool).
    void AddGold(int amount);
    void SubGold(int amount);
    void AddGem(int amount);
    void SubGem(int amount);
    void AddLevel(int amount);

    // Payouts with the counting animation, committed at once.
    void AddGoldWithEffect(int amount);
    void AddGemWithEffect(int amount);
    // Prices with the counting animation; false (nothing taken) when the committed balance is
    // short.
    bool SubGoldWithEffect(int amount);
    bool SubGemWithEffect(int amount);

    // The balances on show: the record less what is still being counted in.
    int ShownGold() const;
    int ShownGem() const;

    // A counting animation is under way (the record holds its result already).
    bool counting() const { return lags_.use_count() > 1; }

    // Counts the shown balance up by `amount` (down for a negative one) on scaled time: halts
    // while the game is paused.
    tw::Routine AddEffect(int amount, bool isCoin);
    // The same on real time: finishes while the game is paused.
    tw::Routine SubEffect(int amount, bool isCoin);

private:
    void Step(int delta, bool isCoin);
    tw::Routine CountRoutine(int amount, bool isCoin, bool realTime);
    void Count(int amount, bool isCoin, bool realTime);
    void Save();

    UserDataSave& data_;
    tw::Ref<tw::Component> runner_;
    std::function<void()> save_;
    // What the shown balances still lag behind the record. Each running count holds a copy and
    // hands back what it has not counted when it is stopped, so the number shown never stays
    // off; shared, so that works even when the routine is destroyed after this wallet.
    struct Lags {
        long long gold = 0;
        long long gem = 0;
    };
    std::shared_ptr<Lags> lags_ = std::make_shared<Lags>();
};
