/*
 * Changes the player's balances, saves the record and lets the number on show count towards the
 * new balance. Commit checks the prices, then changes the record, runs the caller's `apply` and
 * saves inside one store transaction. For a counted change the record jumps at once and the
 * difference goes into the lags, which the counting routine works off step by step, raising the
 * change event each time. SubGold, SubGem and AddLevel skip Commit and save directly.
 */
#include "game/data/Wallet.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/DelegateManager.h"
#include "game/data/UserDataStore.h"

namespace {

// Adds in 64 bits so that the sum can pass the 32-bit limits before it is cut: 2147483640 + 100
// gives 2147483647.
int SaturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

int Clamped(long long v) {
    return SaturatingAdd(0, v);
}

// Calling an empty std::function throws, so a sound that was not set is skipped.
void Play(const std::function<void()>& sound) {
    if (sound) sound();
}

}  // namespace

// A price of zero passes whatever the balance: with Gold at -50, a price of 10 gems depends on Gem
// alone.
bool Wallet::CanPay(int gold, int gem) const {
    // A balance below zero (left by an unchecked price) still takes payouts: only prices look.
    return gold >= 0 && gem >= 0 && (gold == 0 || data_.Gold >= gold) &&
           (gem == 0 || data_.Gem >= gem);
}

bool Wallet::Commit(const Change& change) {
    const int goldPrice = change.gold < 0 ? -change.gold : 0;
    const int gemPrice = change.gem < 0 ? -change.gem : 0;
    if (change.gold == std::numeric_limits<int>::min() ||
        change.gem == std::numeric_limits<int>::min() || !CanPay(goldPrice, gemPrice))
        return false;
    tw::KeyValueStore& store = tw::PlayerPrefs::Store();
    {
        // Lives to the end of this block, so the writes of `apply` and of Save fall inside it.
        // CommitFrame is called after it has ended.
        const tw::KeyValueStore::Transaction transaction(store);
        if (change.counted) {
            // A change that gains anything plays only the payout sounds: -100 gold with +5 gems
            // plays addGem and not subGoldGem.
            if (change.gold > 0 || change.gem > 0) {
                if (change.gold > 0) Play(sounds.addGold);
                if (change.gem > 0) Play(sounds.addGem);
            } else if (change.gold < 0 || change.gem < 0) {
                Play(sounds.subGoldGem);
            }
        }
        const int oldGold = data_.Gold;
        const int oldGem = data_.Gem;
        if (change.gold != 0) {
            const int newGold = SaturatingAdd(oldGold, change.gold);
            // A counted change is announced by its first step, showing the first amount.
            if (change.counted) {
                // Takes the difference really made, not the amount asked for: when the limit
                // leaves room for only 7 of 100, the lag grows by 7. The shown balance therefore
                // stays put until the first step.
                lags_->gold += static_cast<long long>(newGold) - oldGold;
                data_.Gold = newGold;
            } else {
                data_.SetGOLD(newGold);
            }
        }
        if (change.gem != 0) {
            const int newGem = SaturatingAdd(oldGem, change.gem);
            if (change.counted) {
                lags_->gem += static_cast<long long>(newGem) - oldGem;
                data_.Gem = newGem;
            } else {
                data_.SetGEM(newGem);
            }
        }
        // Has to run before Save, so that what it changes in the record is part of the same saved
        // text.
        if (change.apply) change.apply();
        Save();
        if (change.counted) {
            // Payouts count on scaled time, prices on real time (they finish under a pause).
            if (change.gold != 0) Count(SaturatingAdd(data_.Gold, -oldGold), true, change.gold < 0);
            if (change.gem != 0) Count(SaturatingAdd(data_.Gem, -oldGem), false, change.gem < 0);
        }
    }
    store.CommitFrame();
    return true;
}

// Meant for amounts of zero or more. Commit takes a negative one as a price, and its refusal would
// go unnoticed here because the result is dropped.
void Wallet::AddGold(int amount) {
    Commit({.gold = amount, .counted = false});
}

// The amount is widened before it is negated, because the smallest int has no positive counterpart
// in 32 bits.
void Wallet::SubGold(int amount) {
    // Unchecked: the balance may go below zero here (a store refund, a tool).
    data_.SetGOLD(SaturatingAdd(data_.Gold, -static_cast<long long>(amount)));
    Save();
}

void Wallet::AddGem(int amount) {
    Commit({.gem = amount, .counted = false});
}

void Wallet::SubGem(int amount) {
    data_.SetGEM(SaturatingAdd(data_.Gem, -static_cast<long long>(amount)));
    Save();
}

void Wallet::AddLevel(int amount) {
    data_.SetLEVEL(SaturatingAdd(data_.Level, amount));
    Save();
}

void Wallet::AddGoldWithEffect(int amount) {
    Commit({.gold = amount});
}

void Wallet::AddGemWithEffect(int amount) {
    Commit({.gem = amount});
}

// Without the sign test a negative price would become a payout. A price of 0 succeeds and still
// saves.
bool Wallet::SubGoldWithEffect(int amount) {
    return amount >= 0 && Commit({.gold = -amount});
}

bool Wallet::SubGemWithEffect(int amount) {
    return amount >= 0 && Commit({.gem = -amount});
}

// After a payout from 200 to 300 the lag is 100 and 200 is shown; three steps of 10 later the lag
// is 70 and 230 is shown.
int Wallet::ShownGold() const {
    return Clamped(static_cast<long long>(data_.Gold) - lags_->gold);
}

int Wallet::ShownGem() const {
    return Clamped(static_cast<long long>(data_.Gem) - lags_->gem);
}

void Wallet::Save() {
    if (save_)
        save_();
    else
        UserDataStore::Save(data_);
}

// The lag changes before the event, so a listener that reads ShownGold or ShownGem gets the new
// number.
void Wallet::Step(int delta, bool isCoin) {
    if (isCoin) {
        lags_->gold -= delta;
        DelegateManager::OnChangeGoldCallback.Invoke();
    } else {
        lags_->gem -= delta;
        DelegateManager::OnChangeGemCallback.Invoke();
    }
}

tw::Routine Wallet::CountRoutine(int amount, bool isCoin, bool realTime) {
    // Whatever is not counted when the routine goes (stopped with its runner) is shown at once.
    struct Uncounted {
        // This copy is also what lifts the use count above 1, which counting() tests.
        std::shared_ptr<Lags> lags;
        bool isCoin;
        long long left;
        // Also runs at the normal end, when `left` has reached 0 and nothing changes.
        ~Uncounted() { (isCoin ? lags->gold : lags->gem) -= left; }
    };
    Uncounted uncounted{lags_, isCoin, amount};
    // Truncated toward zero, so -25 counts -2 ten times and then -5.
    const int div = amount / kEffectSteps;
    const int mod = amount % kEffectSteps;
    // An amount of 7 gives a `div` of 0: ten steps raise the event without moving the number, and
    // the 7 appears at the end.
    for (int i = 0; i < kEffectSteps; ++i) {
        // Lowered before the wait, so a routine destroyed while waiting hands back only the steps
        // not yet shown.
        uncounted.left -= div;
        Step(div, isCoin);
        if (realTime)
            co_await tw::WaitForSecondsRealtime{kEffectStepSeconds};
        else
            co_await tw::WaitForSeconds{kEffectStepSeconds};
    }
    uncounted.left -= mod;
    if (mod != 0) Step(mod, isCoin);
}

tw::Routine Wallet::AddEffect(int amount, bool isCoin) {
    return CountRoutine(amount, isCoin, false);
}

tw::Routine Wallet::SubEffect(int amount, bool isCoin) {
    return CountRoutine(amount, isCoin, true);
}

// A zero amount, as when the balance already stood at its limit, starts no routine.
void Wallet::Count(int amount, bool isCoin, bool realTime) {
    if (amount == 0) return;
    if (tw::Component* runner = runner_.Get()) {
        runner->StartRoutine(realTime ? SubEffect(amount, isCoin) : AddEffect(amount, isCoin));
        return;
    }
    // No one left to count on: show the committed balance at once.
    tw::Log::Warning("Wallet: no runner for the counting animation, shown at once");
    Step(amount, isCoin);
}
