#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/UserDataSave.h"

// Gold, gems and the player level of the record, changed through its properties (so every change
// is announced) and saved at once. No operation checks the balance: callers compare the price
// first, and a result below zero is stored. Sums saturate at the 32-bit limits instead of
// wrapping round.
//
// The counting animations move the balance in ten steps of amount / 10, 0.02 s apart, then add
// the remainder and save once. They run as routines of `runner` (the data manager, which lives
// for the whole run, so a count started by a popup finishes after it closes). The routines use
// this wallet and its record, so both must live as long as the runner: make them its members.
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

    // `save` writes the record (the data manager's SaveUserData); by default UserDataStore::Save.
    Wallet(UserDataSave& data, tw::Component& runner, std::function<void()> save = {})
        : data_(data), runner_(runner), save_(std::move(save)) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    Sounds sounds;

    void AddGold(int amount);
    void SubGold(int amount);
    void AddGem(int amount);
    void SubGem(int amount);
    void AddLevel(int amount);

    // Return at once; the balance follows over about 0.2 s.
    void AddGoldWithEffect(int amount);
    void AddGemWithEffect(int amount);
    void SubGoldWithEffect(int amount);
    void SubGemWithEffect(int amount);

    // A counting animation is under way: the amount it moves reaches the saved record when it
    // ends. False again in the very step that saves.
    bool counting() const { return countToken_.use_count() > 1; }

    // Counts on scaled time: halts while the game is paused.
    tw::Routine AddEffect(int amount, bool isCoin);
    // Counts on real time: finishes while the game is paused.
    tw::Routine SubEffect(int amount, bool isCoin);

private:
    void Step(int delta, bool isCoin);
    void Run(tw::Routine routine, int amount, bool isCoin);
    void Save();

    UserDataSave& data_;
    tw::Ref<tw::Component> runner_;
    std::function<void()> save_;
    // Each running count holds a copy. Shared, so a count stopped with its runner lets go of it
    // even when the routine is destroyed after this wallet.
    std::shared_ptr<const int> countToken_ = std::make_shared<const int>(0);
};
