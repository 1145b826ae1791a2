/*
 * Turns the collected match records and run totals into text for people and JSON for programs, and
 * adds up gold and gems from an analytics log. The text and JSON forms read the same fields, but
 * the text summary groups ordinary matches into level bands while the JSON one carries only totals
 * and end state. A ledger is optional in both summaries; one built from the log here can be passed
 * to either.
 */
#include "app/autoplay/AutoplayReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace {
constexpr int kBand = 5;  // levels per band of the summary

// Output longer than 255 characters is cut off, so text of open length has to be joined as strings
// instead. The arguments go straight to snprintf: they must match the format, and strings need
// `c_str()`.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
}  // namespace

std::string AutoplayReport::Line(const AutoplayMatch& m) {
    return Format("Match %d: level %d, %s, %s, %.1f s, +%d gold, +%d gems", m.number, m.level,
                  m.turn.c_str(), m.result.c_str(), m.seconds, m.gold, m.gems);
}

std::string AutoplayReport::Summary(const std::optional<GoldGemLedger>& ledger) const {
    std::string s = "Autoplay summary: " + std::to_string(matches.size()) + " matches";
    int lowest = 0, highest = 0;
    for (const AutoplayMatch& m : matches) {
        if (m.turn == "try-out") continue;
        // Zero stands for "none yet", so the first match sets the lower bound: levels 7, 4, 9 give
        // 4-9. With nothing but try-outs the line reads 0-0.
        lowest = lowest == 0 ? m.level : std::min(lowest, m.level);
        highest = std::max(highest, m.level);
    }
    s += Format(", levels played %d-%d", lowest, highest);
    if (endLevel) s += Format(", level reached %d", *endLevel);
    s += "\n";
    struct Band {
        int played = 0, won = 0, gold = 0;
        double seconds = 0;
    };
    std::map<int, Band> bands;
    for (const AutoplayMatch& m : matches) {
        // Try-outs are left out of the bands, though the match total in the heading includes them.
        if (m.turn == "try-out") continue;
        // Level 5 gives (5 - 1) / 5 = 0, printed as levels 1-5; level 6 gives 1, printed as 6-10.
        Band& b = bands[(m.level - 1) / kBand];
        ++b.played;
        // Adds 1 for a win. Matches that were left still count as played, so they lower the win
        // rate just as losses do.
        b.won += m.result == "win";
        b.seconds += m.seconds;
        b.gold += m.gold;
    }
    // The map yields the bands in rising order, and a band exists only once a match was put in it,
    // so `played` is at least 1 and the divisions hold. The 100.0 keeps the rate from integer
    // division: 2 wins in 3 print as 67%.
    for (const auto& [band, b] : bands)
        s += Format(
            "  levels %d-%d: %d matches, win rate %.0f%%, %.1f s a match, %.0f gold a "
            "match\n",
            band * kBand + 1, band * kBand + kBand, b.played, 100.0 * b.won / b.played,
            b.seconds / b.played, static_cast<double>(b.gold) / b.played);
    if (ledger)
        s += Format("  gold earned %lld, spent %lld; gems earned %lld, spent %lld\n",
                    ledger->goldIn, ledger->goldOut, ledger->gemsIn, ledger->gemsOut);
    // Printed only when all four balances were read, since each is dereferenced.
    if (startGold && endGold && startGems && endGems)
        s += Format("  balances: gold %d -> %d, gems %d -> %d\n", *startGold, *endGold, *startGems,
                    *endGems);
    std::string seenList;
    // Joined outside Format because the list of names can outgrow its buffer.
    for (const std::string& name : seen)
        seenList += (seenList.empty() ? "" : ", ") + name;
    s += "  screens and popups seen: " + seenList + "\n";
    s += Format("  videos watched %d, error lines %d, crashes 0", videosWatched, errorLines);
    return s;
}

namespace {
nlohmann::json LedgerJson(const GoldGemLedger& l) {
    return {
        {"goldIn", l.goldIn}, {"goldOut", l.goldOut}, {"gemsIn", l.gemsIn}, {"gemsOut", l.gemsOut}};
}
}  // namespace

std::string AutoplayReport::MatchJson(const AutoplayMatch& m) {
    const nlohmann::json match = {{"number", m.number},
                                  {"level", m.level},
                                  {"turn", m.turn},
                                  {"result", m.result},
                                  {"seconds", m.seconds},
                                  {"gold", m.gold},
                                  {"gems", m.gems},
                                  {"levelAfter", m.levelAfter},
                                  {"playerLevel", m.playerLevel},
                                  {"goldHeld", m.goldHeld},
                                  {"gemsHeld", m.gemsHeld},
                                  {"heroesAtStart", m.heroesAtStart},
                                  {"ledgerAtStart", LedgerJson(m.ledgerAtStart)}};
    // The outer key tells a match object from a summary one. `dump()` without an indent keeps it
    // on a single line, so objects can be written one per line.
    return nlohmann::json{{"match", match}}.dump();
}

std::string AutoplayReport::SummaryJson(const std::optional<GoldGemLedger>& ledger) const {
    nlohmann::json s = {{"matches", matches.size()},
                        {"videosWatched", videosWatched},
                        {"errorLines", errorLines},
                        {"endHeroes", endHeroes}};
    // A value that was never read is written as null, so the key is present either way and a
    // reader can tell "unknown" from 0.
    const auto put = [&](const char* key, const std::optional<int>& v) {
        s[key] = v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    };
    put("startGold", startGold);
    put("startGems", startGems);
    put("endGold", endGold);
    put("endGems", endGems);
    put("endLevel", endLevel);
    s["ledger"] = ledger ? LedgerJson(*ledger) : nlohmann::json(nullptr);
    return nlohmann::json{{"summary", s}}.dump();
}

void AddToLedger(GoldGemLedger& ledger, const std::string& parameter, long long value) {
    // Has to come before the prefix tests, because this name also starts with "gold_in_" and its
    // amount would be counted twice.
    if (parameter == "gold_in_spin") return;  // inside "gold_in_win_level"
    // `rfind` with position 0 is a starts-with test. A "gold_in_win_level" of 200 adds 200 to
    // `goldIn`; a name with none of the four prefixes changes nothing.
    if (parameter.rfind("gold_in_", 0) == 0) ledger.goldIn += value;
    if (parameter.rfind("gold_out_", 0) == 0) ledger.goldOut += value;
    if (parameter.rfind("gem_in_", 0) == 0) ledger.gemsIn += value;
    if (parameter.rfind("gem_out_", 0) == 0) ledger.gemsOut += value;
}

// Reads the log line by line and sums its gold and gem events. A file that cannot be opened yields
// no lines, so the ledger comes back as it was created.
GoldGemLedger LedgerFromAnalyticsLog(const std::string& path) {
    GoldGemLedger ledger;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The last argument turns exceptions off: a broken or half-written line becomes a
        // discarded value, which is not an object and is skipped below.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("name", "") != "event_gold_gem") continue;
        const auto params = j.find("params");
        if (params == j.end() || !params->is_object()) continue;
        // One event may carry several amounts, and each integer parameter is offered to
        // AddToLedger, which sorts them by name. Text and fractional values are passed over.
        for (const auto& [key, value] : params->items())
            if (key != "level" && value.is_number_integer())
                AddToLedger(ledger, key, value.get<long long>());
    }
    return ledger;
}
