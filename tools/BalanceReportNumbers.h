#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// What the autoplay pilot wrote for one seed (its --autoplay-report lines), and what the balance
// report makes of all the seeds together.

struct PilotLedger {
    long long goldIn = 0, goldOut = 0, gemsIn = 0, gemsOut = 0;
};

struct PilotMatch {
    int number = 0;
    int level = 0;  // 0 for a hero's try-out
    std::string turn, result;
    double seconds = 0;
    int gold = 0, gems = 0;  // paid by the end popup
    int levelAfter = 0, playerLevel = 0, goldHeld = 0, gemsHeld = 0;
    std::vector<int> heroesAtStart;
    PilotLedger ledgerAtStart;
};

struct PilotRun {
    uint64_t seed = 0;
    std::vector<PilotMatch> matches;
    bool hasSummary = false;
    PilotLedger ledger;  // the run's totals, as the pilot's summary gives them
    std::optional<int> startGold, startGems, endGold, endGems, endLevel;
    std::vector<int> endHeroes;
    int videosWatched = 0;
};

// Reads one seed's report lines; `error` names the first line that is not one.
struct PilotRunParse {
    PilotRun run;
    std::string error;
};
PilotRunParse ReadPilotRun(std::istream& in, uint64_t seed);

// A spread of values: none of it when there were no values.
struct Spread {
    int count = 0;
    double median = 0, low = 0, high = 0, min = 0, max = 0;  // low/high: the quartiles
};
Spread SpreadOf(std::vector<double> values);

struct LevelNumbers {
    int level = 0;
    bool crown = false;
    int matches = 0, wins = 0;
    double winRate = 0;  // 0..1; 0 when unplayed
    Spread seconds;
    // Matches at the level up to and including the first win, over the runs that won it.
    Spread tries;
    int runsWon = 0, runsNotWon = 0;  // runs that played it and never won it
};

// A band of five levels as the pilot's summary adds it up.
struct BandNumbers {
    int first = 0, last = 0;
    int matches = 0, wins = 0;
    double winRate = 0, seconds = 0, gold = 0;  // win rate 0..1; means a match
};

// From the start of match n to the start of the next (the last: to the end of the run), the mean
// over the runs that played it.
struct MatchNumbers {
    int number = 0;
    int runs = 0;
    double goldIn = 0, goldOut = 0, gemsIn = 0, gemsOut = 0;
    double goldHeld = 0, gemsHeld = 0;  // after the match
};

struct HeroNumbers {
    int id = 0;
    std::string name, price;
    // Per run, the matches played before the hero was owned (the order of `seeds`); none when
    // the run never owned it.
    std::vector<std::optional<int>> boughtAfter;
    Spread spread;  // over the runs that owned it
};

struct SeedNumbers {
    uint64_t seed = 0;
    int matches = 0;
    int lowestLevel = 0, highestLevel = 0;  // levels played, try-outs left out
    std::optional<int> levelReached;
    std::vector<BandNumbers> bands;
    PilotLedger ledger;
    std::optional<int> startGold, startGems, endGold, endGems;
    int videosWatched = 0;
    std::vector<int> levelByMatch;  // the saved game level after each match
};

struct HeroInfo {
    int id = 0;
    std::string name, price;
};

struct BalanceNumbers {
    int matchesPerRun = 0;
    std::string tables;
    std::vector<int> crowns;
    int runs = 0, matches = 0, levelMatches = 0;  // level matches: try-outs left out
    std::vector<LevelNumbers> levels;             // 1..30
    std::vector<BandNumbers> bands;
    MatchNumbers prelude;  // before the first match (number 0), mean over the runs
    std::vector<MatchNumbers> perMatch;
    std::vector<HeroNumbers> heroes;  // every hero but the free one
    std::vector<SeedNumbers> seeds;
};

inline constexpr int kReportLevels = 30;

// Adds up the runs. `crowns` are the crown levels of the tables played, `heroes` the heroes
// that can be bought (with their prices for the captions).
BalanceNumbers AddUpRuns(const std::vector<PilotRun>& runs, int matchesPerRun,
                         const std::vector<int>& crowns, const std::vector<HeroInfo>& heroes,
                         const std::string& tables);

// report.json, and reading it back for --compare.
std::string ReportJson(const BalanceNumbers& numbers);
struct ReportParse {
    std::optional<BalanceNumbers> numbers;
    std::string error;
};
ReportParse ReadReportJson(const std::string& text);
