/*
 * Changes gold, gems and level with clamped sums, announces each change through the record's
 * setters and then saves. The plain calls do this in one go; the effect calls play a sound and
 * hand a coroutine to the runner, which spreads the amount over several steps and saves once at
 * the end. When the runner is gone, Run applies the whole amount in a single step.
 */
#include "game/data/Wallet.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/data/UserDataStore.h"

namespace {

int SaturatingAdd(int a, int b) {
    // Widened first so that the sum cannot overflow: 2147483647 + 1 is 2147483648 here and is then
    // cut to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

// -amount without overflow for the most negative int.
int Negated(int amount) {
    return amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount;
}

void Play(const std::function<void()>& sound) {
    if (sound) sound();
}

}  // namespace

void Wallet::AddGold(int amount) {
    // The setter raises its event before the save, so what a listener changes in the record during
    // that call is saved too.
    data_.SetGOLD(SaturatingAdd(data_.Gold, amount));
    Save();
}

void Wallet::SubGold(int amount) {
    data_.SetGOLD(SaturatingAdd(data_.Gold, Negated(amount)));
    Save();
}

void Wallet::AddGem(int amount) {
    data_.SetGEM(SaturatingAdd(data_.Gem, amount));
    Save();
}

void Wallet::SubGem(int amount) {
    data_.SetGEM(SaturatingAdd(data_.Gem, Negated(amount)));
    Save();
}

void Wallet::AddLevel(int amount) {
    data_.SetLEVEL(SaturatingAdd(data_.Level, amount));
    Save();
}

void Wallet::Save() {
    if (save_)
        save_();
    else
        UserDataStore::Save(data_);
}

// Adds to the balance as it stands now, so a purchase made between two steps of a count is kept
// rather than overwritten.
void Wallet::Step(int delta, bool isCoin) {
    if (isCoin)
        data_.SetGOLD(SaturatingAdd(data_.Gold, delta));
    else
        data_.SetGEM(SaturatingAdd(data_.Gem, delta));
}

tw::Routine Wallet::AddEffect(int amount, bool isCoin) {
    // Truncated toward zero, so -25 counts -2 ten times and then -5.
    const int div = amount / kEffectSteps;
    const int mod = amount % kEffectSteps;
    // Holding this copy raises the use count above 1, which is what counting() tests.
    std::shared_ptr<const int> running = countToken_;
    for (int i = 0; i < kEffectSteps; ++i) {
        Step(div, isCoin);
        co_await tw::WaitForSeconds{kEffectStepSeconds};
    }
    // No wait follows, so the remainder and the save fall in the same step. For an amount of 7 the
    // ten steps add 0 and the whole 7 arrives here.
    if (mod != 0) Step(mod, isCoin);
    Save();
    running.reset();  // now: the finished routine is freed only later in the frame
}

tw::Routine Wallet::SubEffect(int amount, bool isCoin) {
    const int div = amount / kEffectSteps;
    const int mod = amount % kEffectSteps;
    std::shared_ptr<const int> running = countToken_;
    for (int i = 0; i < kEffectSteps; ++i) {
        Step(Negated(div), isCoin);
        co_await tw::WaitForSecondsRealtime{kEffectStepSeconds};
    }
    if (mod != 0) Step(Negated(mod), isCoin);
    Save();
    running.reset();  // now: the finished routine is freed only later in the frame
}

void Wallet::Run(tw::Routine routine, int amount, bool isCoin) {
    if (tw::Component* runner = runner_.Get()) {
        runner->StartRoutine(std::move(routine));
        return;
    }
    // No one left to count on: pay out at once rather than lose the amount.
    tw::Log::Warning("Wallet: no runner for the counting animation, applied at once");
    Step(amount, isCoin);
    Save();
}

void Wallet::AddGoldWithEffect(int amount) {
    Play(sounds.addGold);
    Run(AddEffect(amount, true), amount, true);
}

void Wallet::AddGemWithEffect(int amount) {
    Play(sounds.addGem);
    Run(AddEffect(amount, false), amount, false);
}

void Wallet::SubGoldWithEffect(int amount) {
    Play(sounds.subGoldGem);
    // SubEffect negates the amount itself, while the fallback in Run adds what it is given, so
    // only the second argument is negated.
    Run(SubEffect(amount, true), Negated(amount), true);
}

void Wallet::SubGemWithEffect(int amount) {
    Play(sounds.subGoldGem);
    Run(SubEffect(amount, false), Negated(amount), false);
}
