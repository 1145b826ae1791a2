#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/AutoplayReport.h"
#include "engine/core/Component.h"

// Watches a run from the screen as a player sees it and writes down every match: when the
// fight's controls come up and go, the level on the HUD, whether two enemies show at once or it
// is a hero's try-out, who fell, and what the reward panel paid. Prints one line per match. It
// posts no input, so a replayed run can keep it.
class AutoplayObserver : public tw::Behaviour {
public:
    std::shared_ptr<AutoplayReport> report = std::make_shared<AutoplayReport>();
    // Where each finished match's line goes (standard output when empty).
    std::function<void(const std::string&)> print;
    // The report file's hooks: the gold and gems ledger so far (read as each fight begins), and
    // each finished match with the saved record's state.
    std::function<GoldGemLedger()> ledgerSoFar;
    std::function<void(const AutoplayMatch&)> onMatch;

    bool inMatch() const { return phase_ != Phase::None; }
    int matchesDone() const { return static_cast<int>(report->matches.size()); }

    void Update() override;

private:
    enum class Phase { None, Fighting, Ended };
    void Begin();
    void WatchFight();
    void WatchEnd();
    void Finish();
    void ReadStartBalances();
    // The saved record's balances and level after a match.
    void ReadRecord();
    void WatchAds();

    Phase phase_ = Phase::None;
    AutoplayMatch current_;
    double startedAt_ = 0;
    bool rewardShown_ = false;
    std::string scene_;
};
