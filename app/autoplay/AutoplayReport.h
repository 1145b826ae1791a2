#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

// Gold and gems in and out as the game's analytics log gives them.
struct GoldGemLedger {
    long long goldIn = 0, goldOut = 0, gemsIn = 0, gemsOut = 0;
};

// What an autoplay run saw, match by match, and what it adds up to.
struct AutoplayMatch {
    int number = 0;
    int level = 0;
    std::string turn;        // "one-at-a-time", "two-at-once" or "try-out"
    std::string result;      // "win" or "loss"
    double seconds = 0;      // game time from the first frame of the fight to its end
    int gold = 0, gems = 0;  // paid by the end of the match
    // For the report file: the saved record once the match is over (game level, player level,
    // balances), and the heroes owned and the ledger so far as the fight began.
    int levelAfter = 0, playerLevel = 0, goldHeld = 0, gemsHeld = 0;
    std::vector<int> heroesAtStart;
    GoldGemLedger ledgerAtStart;
};

struct AutoplayReport {
    std::vector<AutoplayMatch> matches;
    int videosWatched = 0;
    // The player's balances and game level in the saved record, at the first menu and at the end.
    std::optional<int> startGold, startGems, endGold, endGems, endLevel;
    int errorLines = 0;
    // The heroes the saved record owns after the last match.
    std::vector<int> endHeroes;
    // Every screen and popup that came up over the run, by name.
    std::set<std::string> seen;

    // "Match 3: level 2, two-at-once, win, 34.2 s, +120 gold, +0 gems"
    static std::string Line(const AutoplayMatch& m);
    // The summary: levels reached, win rate, match length and pay per level band, the ledger,
    // videos watched, crashes.
    std::string Summary(const std::optional<GoldGemLedger>& ledger) const;

    // The machine-readable report file (--autoplay-report), one JSON object a line: a
    // {"match": ...} line per match as it ends, then one {"summary": ...} line with the totals
    // the summary prints.
    static std::string MatchJson(const AutoplayMatch& m);
    std::string SummaryJson(const std::optional<GoldGemLedger>& ledger) const;
};

// Adds up the "event_gold_gem" lines of the analytics log (one JSON object per line). A win's
// wheel prize is logged both as "gold_in_spin" and inside "gold_in_win_level"; only the latter
// counts.
GoldGemLedger LedgerFromAnalyticsLog(const std::string& path);
// One "event_gold_gem" parameter into the ledger.
void AddToLedger(GoldGemLedger& ledger, const std::string& parameter, long long value);
