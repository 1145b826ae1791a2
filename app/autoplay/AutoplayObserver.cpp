/*
 * Polls the shown UI once per Update and turns what it sees into one record per match, moving
 * through None, Fighting and Ended and back to None. The phases share `current_`: it is reset when
 * a fight begins, filled while the fight and its end popup are on screen, then joined with the
 * saved record and pushed into the report. Several phases can pass within one Update, so the order
 * of the checks there matters. Reward videos, starting balances and the names of screens seen are
 * gathered beside this cycle, whatever the phase.
 */
#include "app/autoplay/AutoplayObserver.h"

#include <cstdio>

#include "app/autoplay/ScreenReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiLocator.h"
#include "game/data/UserDataSave.h"

namespace {
constexpr const char* kMatchScene = "MainGameplay";

// Asks for the object's own active flag, where FindShown is used elsewhere. A path that finds
// nothing counts as not shown.
bool ShownSelf(std::string_view path) {
    tw::GameObject* g = tw::UiLocator::Find(path);
    return g && g->activeSelf();
}
}  // namespace

void AutoplayObserver::Begin() {
    phase_ = Phase::Fighting;
    current_ = {};
    // Finished matches are already in the report by now, so with two recorded this one is number
    // 3.
    current_.number = matchesDone() + 1;
    // The starting assumption; WatchFight changes it once the HUD shows a try-out or a second
    // enemy.
    current_.turn = "one-at-a-time";
    startedAt_ = tw::Time::time();
    // Without a readable record the hero list simply stays empty.
    if (const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
        stored.record)
        for (const HeroesDataSave& hero : stored.record->UnlockedHeroes)
            current_.heroesAtStart.push_back(hero.id);
    // Read before this fight can pay anything, so the difference between two matches' ledgers
    // covers what happened between their starts.
    if (ledgerSoFar) current_.ledgerAtStart = ledgerSoFar();
}

void AutoplayObserver::WatchFight() {
    tw::GameObject* controls = ScreenReader::MatchControls();
    // The level bar is what tells an ordinary fight from a try-out. A level text that holds no
    // number leaves the last level read in place.
    if (tw::GameObject* bar = ScreenReader::FindShown(controls, "LevelBar")) {
        if (auto level = ScreenReader::NumberIn(ScreenReader::TextOf(
                ScreenReader::FindShown(ScreenReader::FindShown(bar, "CurGate"), "Level"))))
            current_.level = *level;
        // The controls may come up before the bar does, so a try-out noted on an earlier frame is
        // taken back here.
        if (current_.turn == "try-out") current_.turn = "one-at-a-time";
    } else if (controls) {
        current_.turn = "try-out";
    }
    // The second enemy's bar counts once the HUD has set itself up for the level: in the
    // fight's first frames it may still show every bar.
    constexpr double kHudSettled = 1.0;
    // A second bar seen at 0.6 s is ignored, one seen at 1.2 s counts. After that the turn stays
    // "two-at-once" even when the bar goes away.
    if (current_.turn != "try-out" && tw::Time::time() - startedAt_ > kHudSettled &&
        ScreenReader::FindShown(controls, "Enemy2Bar"))
        current_.turn = "two-at-once";
    if (controls) return;
    // A paused fight hides its controls too.
    if (tw::GameObject* popup = ScreenReader::TopPopup();
        popup && (popup->name() == "PausePopup" || popup->name() == "GoHomeConfirmPopup"))
        return;
    // The controls go when the fight is decided: the player's portrait crossed out is a loss.
    current_.seconds = tw::Time::time() - startedAt_;
    // A first verdict only: WatchEnd replaces it when the end popup shows its Win or Lose part,
    // and it stands if that popup is never seen.
    current_.result = ShownSelf("GameplayUI/PlayerUI/PlayerBar/IconFrame/Death") ? "loss" : "win";
    phase_ = Phase::Ended;
}

// Runs on each frame spent in Ended, so the values are overwritten as the panel changes and the
// last reading before Finish is the one kept.
void AutoplayObserver::WatchEnd() {
    tw::GameObject* popup = ScreenReader::TopPopup();
    if (popup && popup->name() == "EndGamePopup") {
        tw::GameObject* panel = ScreenReader::FindShown(popup, "Panel");
        if (ScreenReader::FindShown(panel, "Win")) current_.result = "win";
        if (ScreenReader::FindShown(panel, "Lose")) current_.result = "loss";
        if (tw::GameObject* reward = ScreenReader::FindShown(panel, "RewardPanel")) {
            // With X2Off shown the amounts are counted twice: a row reading 150 is recorded as
            // 300. A row without a readable number counts as 0.
            const int factor = ScreenReader::FindShown(reward, "X2Off") ? 2 : 1;
            auto paid = [&](const char* row) {
                tw::GameObject* r = ScreenReader::FindShown(reward, row);
                return factor * ScreenReader::NumberIn(
                                    ScreenReader::TextOf(ScreenReader::FindShown(r, "Amount")))
                                    .value_or(0);
            };
            current_.gold = paid("GoldRow");
            current_.gems = paid("GemRow");
        }
    }
}

void AutoplayObserver::ReadStartBalances() {
    // As the menu's balance pills first show them: a new player's record is saved only later.
    const auto gold = ScreenReader::ShownBalance("Gold");
    const auto gems = ScreenReader::ShownBalance("Gem");
    // Both balances are stored together or not at all. Update keeps asking while `startGold` is
    // empty, so a half-drawn menu is just read again on a later frame.
    if (!gold || !gems) return;
    report->startGold = gold;
    report->startGems = gems;
}

void AutoplayObserver::ReadRecord() {
    const auto stored = UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
    // With no record, the report keeps the end values of the match before.
    if (!stored.record) return;
    report->endGold = stored.record->Gold;
    report->endGems = stored.record->Gem;
    report->endLevel = stored.record->CurrentGameLevel;
    // Each finished match rewrites the end values, so the list is emptied first or heroes would
    // pile up from match to match.
    report->endHeroes.clear();
    for (const HeroesDataSave& hero : stored.record->UnlockedHeroes)
        report->endHeroes.push_back(hero.id);
    current_.levelAfter = stored.record->CurrentGameLevel;
    current_.playerLevel = stored.record->Level;
    current_.goldHeld = stored.record->Gold;
    current_.gemsHeld = stored.record->Gem;
}

void AutoplayObserver::Finish() {
    // Must come before the push and the hook, which both take `current_` with the balances and
    // levels filled in here.
    ReadRecord();
    report->matches.push_back(current_);
    if (onMatch) onMatch(current_);
    const std::string line = AutoplayReport::Line(current_);
    if (print) {
        print(line);
    } else {
        std::printf("%s\n", line.c_str());
        // Flushed so that each line appears at once even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    phase_ = Phase::None;
}

// The earned status is remembered while the ad is up and counted once when it closes, however many
// frames it was shown. An ad closed without that status adds nothing.
void AutoplayObserver::WatchAds() {
    tw::GameObject* ad = ScreenReader::ShownAd();
    if (ad && ScreenReader::TextOf(ScreenReader::FindShown(ad, "Status")) == "Reward earned")
        rewardShown_ = true;
    if (!ad && rewardShown_) {
        ++report->videosWatched;
        rewardShown_ = false;
    }
}

void AutoplayObserver::Update() {
    WatchAds();
    const std::string scene = ScreenReader::ActiveScene();
    const bool left = scene != scene_;
    scene_ = scene;
    if (!report->startGold && scene == "MainMenu") ReadStartBalances();
    if (tw::GameObject* popup = ScreenReader::TopPopup()) report->seen.insert(popup->name());
    if (tw::GameObject* screen = ScreenReader::ShownScreen(); screen && scene == "MainMenu")
        report->seen.insert(screen->name());
    // A changed scene also satisfies the Finish check below, so the record closes in this same
    // Update and WatchEnd cannot alter "left".
    if (phase_ == Phase::Fighting && left) {  // gone home mid-fight
        current_.seconds = tw::Time::time() - startedAt_;
        current_.result = "left";
        phase_ = Phase::Ended;
    }
    // The end popup's replay and continue routes load the match scene again under the same
    // name: the new fight's controls coming up end the last match's record.
    const bool nextFight = scene == kMatchScene && ScreenReader::MatchControls();
    if (phase_ == Phase::Ended && (left || scene != kMatchScene || nextFight)) Finish();
    // Comes after Finish, which sets the phase back to None: on a replay the old match is closed
    // and the new one begun in one Update.
    if (phase_ == Phase::None && scene == kMatchScene && ScreenReader::MatchControls()) Begin();
    if (phase_ == Phase::Fighting) WatchFight();
    // Tested again rather than chained with else, because WatchFight may just have ended the fight
    // and the popup can then be read on the same frame.
    if (phase_ == Phase::Ended) WatchEnd();
}
