/*
 * Builds the whole report page as one string from the added-up numbers. Html appends the sections
 * from top to bottom: introduction, bands, pictures, levels, heroes and runs. Small helpers turn
 * numbers, spreads and missing values into cell text, and Escape guards free text on its way into
 * the markup. When an earlier report is passed in, its figures go beside or under the new ones;
 * with a null pointer those parts are left out. Nothing is written to disk here, so the caller has
 * to save the string where the relative links to report.json, runs/ and the pictures hold.
 */
#include "tools/BalanceReportPage.h"

#include <cstdio>

#include "tools/BalanceReportCharts.h"

namespace BalancePage {
namespace {

// Text beyond 255 characters is cut off without a sign, so names, prices and other free text are
// joined with + instead of passing through here. The arguments go to a C variadic call: a string
// needs c_str(), and each type must fit its conversion.
std::string Format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Takes a rate from 0 to 1: 0.456 becomes "46 %".
std::string Percent(double rate) {
    return Format("%.0f %%", 100 * rate);
}

std::string Range(const Spread& s, const char* unit = "") {
    if (s.count == 0) return "&ndash;";
    return Format("%.1f%s (%.0f&ndash;%.0f)", s.median, unit, s.min, s.max);
}

std::string Optional(const std::optional<int>& v) {
    return v ? std::to_string(*v) : "&ndash;";
}

// Bands are paired by their first level alone. The pointer leads into n.bands and holds only as
// long as n does; null means the other report has no such band.
const BandNumbers* BandLike(const BalanceNumbers& n, const BandNumbers& b) {
    for (const BandNumbers& o : n.bands)
        if (o.first == b.first) return &o;
    return nullptr;
}

// The class names crown, before and note are used by the markup in Html, so a rename has to be
// made in both places.
constexpr const char* kStyle = R"(<style>
body { background: #1a1040; color: #e8e4ff; font-family: "DejaVu Sans", Verdana, sans-serif;
       margin: 24px auto; max-width: 1240px; padding: 0 16px; }
h1 { color: #ffc531; } h2 { color: #3fe0ff; margin-top: 36px; }
img { max-width: 100%; height: auto; border: 3px solid #3a2a7a; display: block; }
table { border-collapse: collapse; margin: 12px 0; font-size: 14px; }
th, td { border: 1px solid #5a46aa; padding: 4px 10px; text-align: right; }
th { background: #302468; } td:first-child, th:first-child { text-align: left; }
tr.crown td { color: #ffc531; } .before { color: #ff4fb8; }
p.note { color: #a89fd8; } a { color: #3fe0ff; }
</style>
)";

}  // namespace

// Works one character at a time and never rereads its output, so the & of a new entity is not
// escaped again. Escaping twice would show, though: "&amp;lt;" appears on the page as "&lt;".
// Bytes not listed pass unchanged, which keeps UTF-8 text whole.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Html(const BalanceNumbers& n, const BalanceNumbers* before, const PageInfo& info) {
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tumbleweld balance report</title>\n";
    h += kStyle;
    h += "</head>\n<body>\n<h1>Tumbleweld balance report</h1>\n";
    std::string crowns;
    // The separator goes before each level but the first: 5 and 10 give "5, 10".
    for (int c : n.crowns)
        crowns += (crowns.empty() ? "" : ", ") + std::to_string(c);
    h += "<p>The autoplay pilot over seeds " + Escape(info.seeds) + ": " + std::to_string(n.runs) +
         " runs of " + std::to_string(n.matchesPerRun) + " matches from a fresh save (" +
         std::to_string(n.matches) + " matches, " + std::to_string(n.levelMatches) +
         " of them at a level; a hero's try-out is not a level), with the tables " +
         Escape(n.tables) + ". Crown levels: " + crowns + ". " +
         Format("Played in %.0f s by %d game processes at once.", info.seconds, info.jobs) +
         "</p>\n";
    if (before)
        h += "<p class=\"before\">Compared with the report in " + Escape(info.compared) + " (" +
             std::to_string(before->runs) + " runs of " + std::to_string(before->matchesPerRun) +
             " matches, tables " + Escape(before->tables) +
             "): its curves are the dashed pink ones, its numbers the pink ones below.</p>\n";
    h += "<p class=\"note\">The numbers are in <a href=\"report.json\">report.json</a>; what "
         "each run printed is in <a href=\"runs/\">runs/</a>.</p>\n";

    h += "<h2>Levels in bands of five</h2>\n<table>\n<tr><th>levels</th><th>matches</th>"
         "<th>win rate</th><th>match length</th><th>gold a match</th></tr>\n";
    for (const BandNumbers& b : n.bands) {
        h += Format(
            "<tr><td>%d&ndash;%d</td><td>%d</td><td>%s</td><td>%.1f s</td><td>%.0f</td></tr>\n",
            b.first, b.last, b.matches, Percent(b.winRate).c_str(), b.seconds, b.gold);
        // The earlier figures get a row of their own right under the band, and only when that
        // report has the band too. The null test on before comes first, since BandLike needs a
        // report to search.
        if (const BandNumbers* o = before ? BandLike(*before, b) : nullptr)
            h += Format(
                "<tr class=\"before\"><td>before</td><td>%d</td><td>%s</td><td>%.1f s</td>"
                "<td>%.0f</td></tr>\n",
                o->matches, Percent(o->winRate).c_str(), o->seconds, o->gold);
    }
    h += "</table>\n";

    // The file name goes into src as a bare relative path, so the pictures must lie in the page's
    // own folder. Width and height give the shape before loading; the style sheet lets a narrow
    // window shrink it.
    for (const BalanceCharts::Picture& p : BalanceCharts::Pictures())
        h += "<h2>" + Escape(p.title) + "</h2>\n<p>" + Escape(p.caption) + "</p>\n<img src=\"" +
             p.file + "\" alt=\"" + Escape(p.title) + "\" width=\"1200\" height=\"640\">\n";

    h += "<h2>Every level</h2>\n<table>\n<tr><th>level</th><th>matches</th><th>won</th>"
         "<th>win rate</th><th>tries to win: median (fewest&ndash;most)</th><th>runs that won "
         "it</th><th>played, never won</th><th>seconds: median (shortest&ndash;longest)</th>";
    // These two headings belong to the two extra cells added per level below; the order must stay
    // the same.
    if (before)
        h += "<th class=\"before\">win rate before</th><th class=\"before\">tries before</th>";
    h += "</tr>\n";
    for (const LevelNumbers& l : n.levels) {
        // The std::string around the first piece is needed, as two C strings cannot be joined with
        // +. An unplayed level shows a dash for its win rate, because its stored rate of 0 would
        // read as all lost.
        h += std::string(l.crown ? "<tr class=\"crown\">" : "<tr>") + "<td>" +
             std::to_string(l.level) + (l.crown ? " (crown)" : "") + "</td>" +
             Format("<td>%d</td><td>%d</td><td>%s</td>", l.matches, l.wins,
                    l.matches ? Percent(l.winRate).c_str() : "&ndash;") +
             "<td>" + Range(l.tries) + "</td>" +
             Format("<td>%d</td><td>%d</td>", l.runsWon, l.runsNotWon) + "<td>" +
             Range(l.seconds, " s") + "</td>";
        // Level n is looked up at index n - 1, so the earlier report must list its levels in order
        // from 1. With 20 levels there, level 21 fails this test and its row ends without the two
        // cells.
        if (before && static_cast<size_t>(l.level) <= before->levels.size()) {
            const LevelNumbers& o = before->levels[l.level - 1];
            h += std::string("<td class=\"before\">") +
                 (o.matches ? Percent(o.winRate) : std::string("&ndash;")) +
                 "</td><td class=\"before\">" + Range(o.tries) + "</td>";
        }
        h += "</tr>\n";
    }
    h += "</table>\n";

    h += "<h2>Heroes</h2>\n<table>\n<tr><th>hero</th><th>price</th><th>runs that own it</th>"
         "<th>matches before: median (fewest&ndash;most)</th></tr>\n";
    // boughtAfter has an entry for each run, empty where the hero was never owned, while the
    // spread counts owners only: 4 owners in 9 runs read "4 of 9".
    for (const HeroNumbers& hero : n.heroes)
        h += "<tr><td>" + std::to_string(hero.id) + " " + Escape(hero.name) + "</td><td>" +
             Escape(hero.price) + "</td><td>" +
             Format("%d of %zu", hero.spread.count, hero.boughtAfter.size()) + "</td><td>" +
             Range(hero.spread) + "</td></tr>\n";
    h += "</table>\n";

    h += "<h2>Every run</h2>\n<table>\n<tr><th>seed</th><th>matches</th><th>levels played</th>"
         "<th>level reached</th><th>gold earned</th><th>gold spent</th><th>gems earned</th>"
         "<th>gems spent</th><th>gold</th><th>gems</th><th>videos</th></tr>\n";
    for (const SeedNumbers& s : n.seeds) {
        // The link target has to match the name BalanceRunFiles::PrintedBy gives: seed 3 leads to
        // runs/seed-3.txt.
        const std::string seed = std::to_string(s.seed);
        h += "<tr><td><a href=\"runs/seed-" + seed + ".txt\">" + seed + "</a></td>" +
             Format("<td>%d</td><td>%d&ndash;%d</td>", s.matches, s.lowestLevel, s.highestLevel) +
             "<td>" + Optional(s.levelReached) + "</td>" +
             Format("<td>%lld</td><td>%lld</td><td>%lld</td><td>%lld</td>", s.ledger.goldIn,
                    s.ledger.goldOut, s.ledger.gemsIn, s.ledger.gemsOut) +
             "<td>" + Optional(s.startGold) + " &rarr; " + Optional(s.endGold) + "</td><td>" +
             Optional(s.startGems) + " &rarr; " + Optional(s.endGems) + "</td><td>" +
             std::to_string(s.videosWatched) + "</td></tr>\n";
    }
    h += "</table>\n</body>\n</html>\n";
    return h;
}

}  // namespace BalancePage
