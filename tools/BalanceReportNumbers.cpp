/*
 * Turns the line-by-line logs of pilot runs into averaged balance numbers, and carries those
 * numbers to JSON text and back. ReadPilotRun reads one log into a run, AddUpRuns folds a set of
 * runs into one BalanceNumbers, ReportJson writes that out, and ReadReportJson rebuilds it from
 * the saved text. The writer and the reader share no schema beyond the key names spelled in both,
 * so a renamed key has to change in both places. Both readers report bad content through an error
 * string in their result. No state is kept between calls.
 */
#include "tools/BalanceReportNumbers.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Level 1 opens the first band, so the bands are 1-5, 6-10, 11-15 and so on.
constexpr int kBand = 5;  // levels per band, as the pilot's summary counts them
// ReadReportJson refuses a text whose format or version differs from these two, so raising the
// version makes reports saved earlier unreadable.
constexpr const char* kFormat = "tumbleweld balance report";
constexpr int kVersion = 1;

// Any turn name other than "try-out" counts, so a new kind of turn joins the level statistics
// unless it is excluded here.
bool IsLevelMatch(const PilotMatch& m) {
    return m.turn != "try-out";
}

// A value that is not an object gives a default ledger, and a missing key counts as 0.
PilotLedger LedgerFrom(const json& j) {
    PilotLedger l;
    if (!j.is_object()) return l;
    l.goldIn = j.value("goldIn", 0LL);
    l.goldOut = j.value("goldOut", 0LL);
    l.gemsIn = j.value("gemsIn", 0LL);
    l.gemsOut = j.value("gemsOut", 0LL);
    return l;
}

// Keeps "not recorded" apart from a real 0: a missing key, a null or a number with a fraction part
// such as 3.0 all give nullopt.
std::optional<int> OptionalInt(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

// An empty value is written as null, which OptionalInt turns back into nullopt on reading.
json OptionalTo(const std::optional<int>& v) {
    return v ? json(*v) : json(nullptr);
}

// Entries that are not integers are dropped, so the result can be shorter than the array and
// positions may shift.
std::vector<int> IntsFrom(const json& j, const char* key) {
    std::vector<int> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const json& v : *it)
        if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

// Groups matches by level band and averages each group. Bands without a match are absent from the
// result, which also keeps the divisions below away from zero; the map's key order returns the
// bands from low to high.
std::vector<BandNumbers> BandsOf(const std::vector<const PilotMatch*>& matches) {
    std::map<int, BandNumbers> bands;
    std::map<int, double> seconds, gold;
    for (const PilotMatch* m : matches) {
        // Whole-number division on a zero-based level: level 5 gives 4 / 5 = 0, the band 1-5, and
        // level 6 gives 5 / 5 = 1, the band 6-10.
        const int band = (m->level - 1) / kBand;
        BandNumbers& b = bands[band];
        b.first = band * kBand + 1;
        b.last = band * kBand + kBand;
        ++b.matches;
        // The comparison adds 1 for a win and 0 for any other result text.
        b.wins += m->result == "win";
        seconds[band] += m->seconds;
        gold[band] += m->gold;
    }
    std::vector<BandNumbers> out;
    for (auto& [band, b] : bands) {
        b.winRate = static_cast<double>(b.wins) / b.matches;
        b.seconds = seconds[band] / b.matches;
        b.gold = gold[band] / b.matches;
        out.push_back(b);
    }
    return out;
}

// Ledgers are running totals, so a later one minus an earlier one is what moved in between.
PilotLedger Minus(const PilotLedger& a, const PilotLedger& b) {
    return {a.goldIn - b.goldIn, a.goldOut - b.goldOut, a.gemsIn - b.gemsIn, a.gemsOut - b.gemsOut};
}

bool Owns(const std::vector<int>& heroes, int id) {
    return std::find(heroes.begin(), heroes.end(), id) != heroes.end();
}

// --- report.json ---

json SpreadTo(const Spread& s) {
    return {{"count", s.count}, {"median", s.median}, {"low", s.low},
            {"high", s.high},   {"min", s.min},       {"max", s.max}};
}

Spread SpreadFrom(const json& j) {
    Spread s;
    if (!j.is_object()) return s;
    s.count = j.value("count", 0);
    s.median = j.value("median", 0.0);
    s.low = j.value("low", 0.0);
    s.high = j.value("high", 0.0);
    s.min = j.value("min", 0.0);
    s.max = j.value("max", 0.0);
    return s;
}

// The "levels" text is there for people reading the file; BandFrom rebuilds the band from "first"
// and "last".
json BandTo(const BandNumbers& b) {
    return {{"levels", std::to_string(b.first) + "-" + std::to_string(b.last)},
            {"first", b.first},
            {"last", b.last},
            {"matches", b.matches},
            {"wins", b.wins},
            {"winRate", b.winRate},
            {"secondsPerMatch", b.seconds},
            {"goldPerMatch", b.gold}};
}

BandNumbers BandFrom(const json& j) {
    BandNumbers b;
    b.first = j.value("first", 0);
    b.last = j.value("last", 0);
    b.matches = j.value("matches", 0);
    b.wins = j.value("wins", 0);
    b.winRate = j.value("winRate", 0.0);
    b.seconds = j.value("secondsPerMatch", 0.0);
    b.gold = j.value("goldPerMatch", 0.0);
    return b;
}

// Lets callers loop over a list that may be missing. The result is a reference, either into `j`,
// which must outlive the loop, or to the static empty array, which lives on after the call.
const json& Array(const json& j, const char* key) {
    static const json kEmpty = json::array();
    const auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : kEmpty;
}
}  // namespace

// Expects one JSON object per line: the matches in order, then a single summary. Reading stops at
// the first line that breaks this, and the result then holds the error beside whatever was read
// before it.
PilotRunParse ReadPilotRun(std::istream& in, uint64_t seed) {
    PilotRunParse r;
    r.run.seed = seed;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in an error is the line's place in
        // the file.
        ++number;
        if (line.empty()) continue;
        // With exceptions switched off, broken JSON yields a discarded value, which fails the
        // object test below like any other non-object.
        const json j = json::parse(line, nullptr, false);
        const auto bad = [&](const std::string& why) {
            r.error = "line " + std::to_string(number) + " " + why;
            return r;
        };
        if (!j.is_object()) return bad("is no JSON object");
        if (const auto m = j.find("match"); m != j.end() && m->is_object()) {
            if (r.run.hasSummary) return bad("comes after the summary");
            PilotMatch p;
            // at() throws on a missing key and get() on a wrong type, so one handler covers both
            // for the fields a match can't do without.
            try {
                p.number = m->at("number").get<int>();
                p.level = m->at("level").get<int>();
                p.turn = m->at("turn").get<std::string>();
                p.result = m->at("result").get<std::string>();
                p.seconds = m->at("seconds").get<double>();
                p.gold = m->at("gold").get<int>();
                p.gems = m->at("gems").get<int>();
            } catch (const json::exception&) {
                return bad("is a match without its number, level, turn, result, time or pay");
            }
            // These fields may be absent: the numbers then become 0, the hero list stays empty and
            // the ledger is the default one.
            p.levelAfter = m->value("levelAfter", 0);
            p.playerLevel = m->value("playerLevel", 0);
            p.goldHeld = m->value("goldHeld", 0);
            p.gemsHeld = m->value("gemsHeld", 0);
            p.heroesAtStart = IntsFrom(*m, "heroesAtStart");
            p.ledgerAtStart = LedgerFrom(m->value("ledgerAtStart", json::object()));
            // Numbers must run 1, 2, 3 without a gap. AddUpRuns relies on it, since it finds
            // matches by position for money and by number for hero purchases.
            if (p.number != static_cast<int>(r.run.matches.size()) + 1)
                return bad("is match " + std::to_string(p.number) + ", not " +
                           std::to_string(r.run.matches.size() + 1));
            r.run.matches.push_back(std::move(p));
        } else if (const auto s = j.find("summary"); s != j.end() && s->is_object()) {
            if (r.run.hasSummary) return bad("is a second summary");
            r.run.hasSummary = true;
            r.run.ledger = LedgerFrom(s->value("ledger", json::object()));
            // Kept optional so that a summary without these values is not mistaken for one that
            // ended at 0.
            r.run.startGold = OptionalInt(*s, "startGold");
            r.run.startGems = OptionalInt(*s, "startGems");
            r.run.endGold = OptionalInt(*s, "endGold");
            r.run.endGems = OptionalInt(*s, "endGems");
            r.run.endLevel = OptionalInt(*s, "endLevel");
            r.run.endHeroes = IntsFrom(*s, "endHeroes");
            r.run.videosWatched = s->value("videosWatched", 0);
        } else {
            return bad("is neither a match nor the summary");
        }
    }
    // Without the summary there is no closing ledger, and AddUpRuns needs that to work out the
    // money of the last match.
    if (!r.run.hasSummary && r.error.empty())
        r.error = "the run has no summary (it did not finish)";
    return r;
}

// Takes its own copy because it sorts. An empty list returns the default Spread, and must leave
// early, since size() - 1 would wrap around below.
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Between the two middle values for an even count, as a median is usually read.
    const auto at = [&](double q) {
        // A quantile is a position between the first and last index, blended between its two
        // neighbours. For 10, 20, 30, 40 the low quarter sits at 0.25 * 3 = 0.75, giving 10 + 0.75
        // * 10 = 17.5, and the median at 1.5, giving 25.
        const double pos = q * static_cast<double>(v.size() - 1);
        const size_t i = static_cast<size_t>(pos);
        const double f = pos - static_cast<double>(i);
        // At the last index there is no right neighbour, as with a single value, so that value is
        // returned as it is.
        return i + 1 < v.size() ? v[i] + f * (v[i + 1] - v[i]) : v[i];
    };
    s.count = static_cast<int>(v.size());
    s.median = at(0.5);
    s.low = at(0.25);
    s.high = at(0.75);
    s.min = v.front();
    s.max = v.back();
    return s;
}

// Works in separate passes over the same runs: levels and bands, money per match, hero purchases,
// then one entry per run. The passes count different matches, because try-outs are left out of the
// level figures but stay in the money, the hero counts and the total.
BalanceNumbers AddUpRuns(const std::vector<PilotRun>& runs, int matchesPerRun,
                         const std::vector<int>& crowns, const std::vector<HeroInfo>& heroes,
                         const std::string& tables) {
    BalanceNumbers n;
    n.matchesPerRun = matchesPerRun;
    n.tables = tables;
    n.crowns = crowns;
    n.runs = static_cast<int>(runs.size());

    // Points into `runs`, which stays unchanged for the whole call, so the pointers remain valid.
    std::vector<const PilotMatch*> levelMatches;
    // One slot more than there are levels, so a level indexes its own slot directly and slot 0
    // stays empty.
    std::vector<std::vector<double>> seconds(kReportLevels + 1), tries(kReportLevels + 1);
    std::vector<int> notWon(kReportLevels + 1, 0);
    for (const PilotRun& run : runs) {
        n.matches += static_cast<int>(run.matches.size());
        // Tries start afresh for each run, so they measure how long one run needed for a level.
        std::map<int, int> triesSoFar;
        std::set<int> won;
        for (const PilotMatch& m : run.matches) {
            if (!IsLevelMatch(m) || m.level < 1 || m.level > kReportLevels) continue;
            levelMatches.push_back(&m);
            seconds[m.level].push_back(m.seconds);
            // Matches on a level this run has already won still count for time and win rate, but
            // not as tries. Loss, loss, win, loss on one level gives 4 matches and 3 tries.
            if (won.contains(m.level)) continue;
            ++triesSoFar[m.level];
            if (m.result == "win") {
                won.insert(m.level);
                tries[m.level].push_back(triesSoFar[m.level]);
            }
        }
        // Levels this run attempted without a win. A level it never reached counts neither as won
        // nor as not won.
        for (const auto& [level, count] : triesSoFar)
            if (!won.contains(level)) ++notWon[level];
    }
    n.levelMatches = static_cast<int>(levelMatches.size());
    // Levels nobody played get a row too, with zero counts, because ReadReportJson insists on
    // exactly kReportLevels rows.
    for (int level = 1; level <= kReportLevels; ++level) {
        LevelNumbers l;
        l.level = level;
        l.crown = std::find(crowns.begin(), crowns.end(), level) != crowns.end();
        for (const PilotMatch* m : levelMatches)
            if (m->level == level) {
                ++l.matches;
                l.wins += m->result == "win";
            }
        l.winRate = l.matches ? static_cast<double>(l.wins) / l.matches : 0;
        l.seconds = SpreadOf(seconds[level]);
        l.tries = SpreadOf(tries[level]);
        // `tries` received one value per run that won the level, so its count is the number of
        // such runs.
        l.runsWon = l.tries.count;
        l.runsNotWon = notWon[level];
        n.levels.push_back(l);
    }
    n.bands = BandsOf(levelMatches);

    // Money from the start of one match to the start of the next.
    int longest = 0;
    // The longest run decides how many per-match rows there are.
    for (const PilotRun& run : runs)
        longest = std::max(longest, static_cast<int>(run.matches.size()));
    for (const PilotRun& run : runs)
        if (!run.matches.empty()) {
            // The ledger at the start of the first match already holds what moved before it. Runs
            // without matches have no such ledger and stay out of the average.
            const PilotLedger& l = run.matches.front().ledgerAtStart;
            ++n.prelude.runs;
            n.prelude.goldIn += static_cast<double>(l.goldIn);
            n.prelude.goldOut += static_cast<double>(l.goldOut);
            n.prelude.gemsIn += static_cast<double>(l.gemsIn);
            n.prelude.gemsOut += static_cast<double>(l.gemsOut);
        }
    if (n.prelude.runs > 0)
        for (double* v :
             {&n.prelude.goldIn, &n.prelude.goldOut, &n.prelude.gemsIn, &n.prelude.gemsOut})
            *v /= n.prelude.runs;
    for (int k = 0; k < longest; ++k) {
        MatchNumbers mn;
        mn.number = k + 1;
        // Shorter runs drop out of the later rows, and each row is averaged over the runs that got
        // that far. With runs of 20 and 30 matches, row 25 describes the second run alone, and its
        // `runs` says 1.
        for (const PilotRun& run : runs) {
            if (k >= static_cast<int>(run.matches.size())) continue;
            const PilotMatch& m = run.matches[k];
            // A match ends where the next one starts, so spending between the two belongs to the
            // earlier one; the last match ends at the summary's ledger. If goldIn is 100 at the
            // start of match 1 and 160 at the start of match 2, match 1 earned 60.
            const PilotLedger& end = k + 1 < static_cast<int>(run.matches.size())
                                         ? run.matches[k + 1].ledgerAtStart
                                         : run.ledger;
            const PilotLedger d = Minus(end, m.ledgerAtStart);
            ++mn.runs;
            mn.goldIn += static_cast<double>(d.goldIn);
            mn.goldOut += static_cast<double>(d.goldOut);
            mn.gemsIn += static_cast<double>(d.gemsIn);
            mn.gemsOut += static_cast<double>(d.gemsOut);
            mn.goldHeld += m.goldHeld;
            mn.gemsHeld += m.gemsHeld;
        }
        if (mn.runs == 0) continue;
        for (double* v :
             {&mn.goldIn, &mn.goldOut, &mn.gemsIn, &mn.gemsOut, &mn.goldHeld, &mn.gemsHeld})
            *v /= mn.runs;
        n.perMatch.push_back(mn);
    }

    for (const HeroInfo& hero : heroes) {
        HeroNumbers h;
        h.id = hero.id;
        h.name = hero.name;
        h.price = hero.price;
        std::vector<double> after;
        for (const PilotRun& run : runs) {
            // The first match that starts with the hero dates the purchase: owned at the start of
            // match 5 means bought after 4 matches, and owned at the start of match 1 means after
            // 0.
            std::optional<int> bought;
            for (const PilotMatch& m : run.matches)
                if (Owns(m.heroesAtStart, hero.id)) {
                    bought = m.number - 1;
                    break;
                }
            // A hero seen only in the final list was bought after the last match began, so the
            // full match count stands for it.
            if (!bought && Owns(run.endHeroes, hero.id))
                bought = static_cast<int>(run.matches.size());
            // One entry per run, in the order of `runs`, with an empty one for a run that never
            // got the hero. The spread below leaves those empty ones out, so its count is the
            // number of buyers.
            h.boughtAfter.push_back(bought);
            if (bought) after.push_back(*bought);
        }
        h.spread = SpreadOf(after);
        n.heroes.push_back(h);
    }

    for (const PilotRun& run : runs) {
        SeedNumbers s;
        s.seed = run.seed;
        s.matches = static_cast<int>(run.matches.size());
        std::vector<const PilotMatch*> own;
        for (const PilotMatch& m : run.matches) {
            // Recorded before try-outs are filtered out, so that position k stays match k + 1.
            s.levelByMatch.push_back(m.levelAfter);
            if (!IsLevelMatch(m)) continue;
            own.push_back(&m);
            // 0 stands for "no level match yet"; a plain min would keep that 0 for good.
            s.lowestLevel = s.lowestLevel == 0 ? m.level : std::min(s.lowestLevel, m.level);
            s.highestLevel = std::max(s.highestLevel, m.level);
        }
        s.bands = BandsOf(own);
        s.levelReached = run.endLevel;
        s.ledger = run.ledger;
        s.startGold = run.startGold;
        s.startGems = run.startGems;
        s.endGold = run.endGold;
        s.endGems = run.endGems;
        s.videosWatched = run.videosWatched;
        n.seeds.push_back(s);
    }
    return n;
}

// Some keys differ from the field names, such as "goldEarned" for goldIn and "secondsPerMatch" for
// seconds; ReadReportJson looks for the same spellings.
std::string ReportJson(const BalanceNumbers& n) {
    json levels = json::array();
    for (const LevelNumbers& l : n.levels)
        levels.push_back({{"level", l.level},
                          {"crown", l.crown},
                          {"matches", l.matches},
                          {"wins", l.wins},
                          {"winRate", l.winRate},
                          {"seconds", SpreadTo(l.seconds)},
                          {"tries", SpreadTo(l.tries)},
                          {"runsWon", l.runsWon},
                          {"runsNotWon", l.runsNotWon}});
    json bands = json::array();
    for (const BandNumbers& b : n.bands)
        bands.push_back(BandTo(b));
    json perMatch = json::array();
    for (const MatchNumbers& m : n.perMatch)
        perMatch.push_back({{"match", m.number},
                            {"runs", m.runs},
                            {"goldEarned", m.goldIn},
                            {"goldSpent", m.goldOut},
                            {"gemsEarned", m.gemsIn},
                            {"gemsSpent", m.gemsOut},
                            {"goldHeld", m.goldHeld},
                            {"gemsHeld", m.gemsHeld}});
    json heroes = json::array();
    for (const HeroNumbers& h : n.heroes) {
        // Nulls are written for runs without a purchase, so the list keeps one place per run.
        json after = json::array();
        for (const std::optional<int>& a : h.boughtAfter)
            after.push_back(OptionalTo(a));
        heroes.push_back({{"hero", h.id},
                          {"name", h.name},
                          {"price", h.price},
                          {"boughtAfterMatches", after},
                          {"spread", SpreadTo(h.spread)}});
    }
    json seeds = json::array();
    for (const SeedNumbers& s : n.seeds) {
        json sb = json::array();
        for (const BandNumbers& b : s.bands)
            sb.push_back(BandTo(b));
        // The two bare numbers after "levelsPlayed" become a JSON array, as they are not key and
        // value pairs; the reader expects exactly two integers there.
        seeds.push_back({{"seed", s.seed},
                         {"matches", s.matches},
                         {"levelsPlayed", {s.lowestLevel, s.highestLevel}},
                         {"levelReached", OptionalTo(s.levelReached)},
                         {"bands", sb},
                         {"goldEarned", s.ledger.goldIn},
                         {"goldSpent", s.ledger.goldOut},
                         {"gemsEarned", s.ledger.gemsIn},
                         {"gemsSpent", s.ledger.gemsOut},
                         {"startGold", OptionalTo(s.startGold)},
                         {"startGems", OptionalTo(s.startGems)},
                         {"endGold", OptionalTo(s.endGold)},
                         {"endGems", OptionalTo(s.endGems)},
                         {"videosWatched", s.videosWatched},
                         {"levelAfterMatch", s.levelByMatch}});
    }
    const json report = {{"format", kFormat},
                         {"version", kVersion},
                         {"matchesPerRun", n.matchesPerRun},
                         {"tables", n.tables},
                         {"crownLevels", n.crowns},
                         {"runs", n.runs},
                         {"matches", n.matches},
                         {"levelMatches", n.levelMatches},
                         {"levels", levels},
                         {"bands", bands},
                         {"beforeFirstMatch",
                          {{"runs", n.prelude.runs},
                           {"goldEarned", n.prelude.goldIn},
                           {"goldSpent", n.prelude.goldOut},
                           {"gemsEarned", n.prelude.gemsIn},
                           {"gemsSpent", n.prelude.gemsOut}}},
                         {"perMatch", perMatch},
                         {"heroes", heroes},
                         {"seeds", seeds}};
    // Indents by one space per depth. The library's default object type sorts its keys by name, so
    // the text does not follow the order written above.
    return report.dump(1) + "\n";
}

// Checks format and version before reading any other field, so a foreign or differently versioned
// file gets a plain message about that.
ReportParse ReadReportJson(const std::string& text) {
    ReportParse r;
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        r.error = "not JSON";
        return r;
    }
    if (j.value("format", "") != kFormat) {
        r.error = "its \"format\" is not \"" + std::string(kFormat) + "\"";
        return r;
    }
    // A missing version reads as 0 and is refused as well.
    if (j.value("version", 0) != kVersion) {
        r.error = "version " + std::to_string(j.value("version", 0)) + ", this tool reads " +
                  std::to_string(kVersion);
        return r;
    }
    // Most fields fall back to a default when missing, but level, match, hero and seed identify
    // their rows and are fetched with at(), which throws. value() throws too when a key exists
    // with an incompatible type, and the handler at the end turns either into an error.
    try {
        BalanceNumbers n;
        n.matchesPerRun = j.value("matchesPerRun", 0);
        n.tables = j.value("tables", "");
        n.crowns = IntsFrom(j, "crownLevels");
        n.runs = j.value("runs", 0);
        n.matches = j.value("matches", 0);
        n.levelMatches = j.value("levelMatches", 0);
        for (const json& l : Array(j, "levels")) {
            LevelNumbers ln;
            ln.level = l.at("level").get<int>();
            ln.crown = l.value("crown", false);
            ln.matches = l.value("matches", 0);
            ln.wins = l.value("wins", 0);
            ln.winRate = l.value("winRate", 0.0);
            ln.seconds = SpreadFrom(l.value("seconds", json::object()));
            ln.tries = SpreadFrom(l.value("tries", json::object()));
            ln.runsWon = l.value("runsWon", 0);
            ln.runsNotWon = l.value("runsNotWon", 0);
            n.levels.push_back(ln);
        }
        for (const json& b : Array(j, "bands"))
            n.bands.push_back(BandFrom(b));
        // Shared by the per-match rows and the part before the first match. ReportJson writes no
        // held amounts for the latter, so those come back as 0.
        const auto money = [](const json& m, MatchNumbers& mn) {
            mn.runs = m.value("runs", 0);
            mn.goldIn = m.value("goldEarned", 0.0);
            mn.goldOut = m.value("goldSpent", 0.0);
            mn.gemsIn = m.value("gemsEarned", 0.0);
            mn.gemsOut = m.value("gemsSpent", 0.0);
            mn.goldHeld = m.value("goldHeld", 0.0);
            mn.gemsHeld = m.value("gemsHeld", 0.0);
        };
        money(j.value("beforeFirstMatch", json::object()), n.prelude);
        for (const json& m : Array(j, "perMatch")) {
            MatchNumbers mn;
            mn.number = m.at("match").get<int>();
            money(m, mn);
            n.perMatch.push_back(mn);
        }
        for (const json& h : Array(j, "heroes")) {
            HeroNumbers hn;
            hn.id = h.at("hero").get<int>();
            hn.name = h.value("name", "");
            hn.price = h.value("price", "");
            // Anything but an integer becomes an empty entry instead of being skipped, which
            // IntsFrom would do, so each entry stays with its run.
            for (const json& a : Array(h, "boughtAfterMatches"))
                hn.boughtAfter.push_back(a.is_number_integer() ? std::optional<int>(a.get<int>())
                                                               : std::nullopt);
            hn.spread = SpreadFrom(h.value("spread", json::object()));
            n.heroes.push_back(hn);
        }
        for (const json& s : Array(j, "seeds")) {
            SeedNumbers sn;
            sn.seed = s.at("seed").get<uint64_t>();
            sn.matches = s.value("matches", 0);
            const std::vector<int> played = IntsFrom(s, "levelsPlayed");
            // With any other length the two levels keep their defaults.
            if (played.size() == 2) {
                sn.lowestLevel = played[0];
                sn.highestLevel = played[1];
            }
            sn.levelReached = OptionalInt(s, "levelReached");
            for (const json& b : Array(s, "bands"))
                sn.bands.push_back(BandFrom(b));
            sn.ledger = {s.value("goldEarned", 0LL), s.value("goldSpent", 0LL),
                         s.value("gemsEarned", 0LL), s.value("gemsSpent", 0LL)};
            sn.startGold = OptionalInt(s, "startGold");
            sn.startGems = OptionalInt(s, "startGems");
            sn.endGold = OptionalInt(s, "endGold");
            sn.endGems = OptionalInt(s, "endGems");
            sn.videosWatched = s.value("videosWatched", 0);
            sn.levelByMatch = IntsFrom(s, "levelAfterMatch");
            n.seeds.push_back(sn);
        }
        // The count must match this build's kReportLevels, so a report made for a different number
        // of levels is turned away.
        if (n.levels.size() != static_cast<size_t>(kReportLevels)) {
            r.error = "it has " + std::to_string(n.levels.size()) + " levels, not " +
                      std::to_string(kReportLevels);
            return r;
        }
        // Filled last, after the checks have passed, so numbers read halfway are not handed out
        // with an error.
        r.numbers = std::move(n);
    } catch (const json::exception& e) {
        r.error = std::string("a field of the wrong kind (") + e.what() + ")";
    }
    return r;
}
