/*
 * Turns the words of the command line into report options, then checks that the paths they name
 * can be used. Parse works on the words alone and fills the options; CheckInputs takes those
 * options and asks the file system. Both answer with a message, empty when all is well, and stop
 * at the first problem. Parse hands its options back even with an error, perhaps half filled, so
 * the error has to be looked at first.
 */
#include "tools/BalanceReportOptions.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/data/TableCheck.h"
#include "tools/BalanceReportNumbers.h"

namespace fs = std::filesystem;

namespace {
// More seeds or matches than this is a slip of the keyboard, not a report anyone waits for.
constexpr uint64_t kMaxSeeds = 1000;
// Both limits are inclusive: --matches 1000 and --jobs 256 are still taken.
constexpr int kMaxMatches = 1000;
constexpr int kMaxJobs = 256;

// A whole decimal number, digits only.
bool ParseWhole(const std::string& text, uint64_t& out) {
    // Eighteen digits stay below 10^18, so strtoull cannot overflow 64 bits. Empty text is refused
    // here because strtoull would read it as 0.
    if (text.empty() || text.size() > 18) return false;
    // strtoull alone would accept leading blanks, a sign and trailing letters; this turns away
    // "+5", " 5" and "5x".
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

// One number is a range of one: "7" gives 7 and 7, "1-9" gives 1 and 9. Only the first dash
// splits, so "1-2-3" fails on the second half "2-3", and "5-" fails on its empty half.
bool ParseSeeds(const std::string& text, uint64_t& first, uint64_t& last) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseWhole(text, first)) return false;
        last = first;
        return true;
    }
    return ParseWhole(text.substr(0, dash), first) && ParseWhole(text.substr(dash + 1), last);
}
}  // namespace

namespace BalanceReportArgs {

std::string Usage() {
    return "Usage: balance_report OUT [options]\n"
           "Plays the autoplay pilot over a range of seeds (one game process per core, headless\n"
           "and fast) and writes OUT/report.html, its pictures (PNG) and OUT/report.json.\n"
           "  --seeds A-B        the seeds to play, e.g. 1-9 (default), or one seed\n"
           "  --matches N        matches per seed (default 30)\n"
           "  --tables DIR       a folder of balance tables to play instead of the shipped ones\n"
           "  --compare OTHER    draw the report in folder OTHER beside the new one\n"
           "  --jobs N           game processes at once (default: one per core)\n"
           "  --game PATH        the tumbleweld executable (default: the one of this build)\n";
}

// A repeated option keeps its last value, while a second OUT is an error.
BalanceReportParse Parse(const std::vector<std::string>& args) {
    BalanceReportParse r;
    BalanceReportOptions& o = r.options;
    bool outGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again.
        // When it returns false the error is set and the caller must return.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        // Help does not end the loop: a bad word after it still sets the error. It only lifts the
        // need for an OUT folder.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seeds") {
            if (!value(v)) return r;
            if (!ParseSeeds(v, o.firstSeed, o.lastSeed)) {
                r.error = "--seeds needs a range of seeds A-B of whole numbers, e.g. 1-9, got '" +
                          v + "'";
                return r;
            }
            // Must come before the size test: the seeds are unsigned, so for 9-1 the subtraction
            // below would wrap to a huge number.
            if (o.lastSeed < o.firstSeed) {
                r.error =
                    "--seeds " + v + " runs backwards: the first seed must not be above the last";
                return r;
            }
            // The range holds last - first + 1 seeds, hence >=: 1-1000 differs by 999 and passes,
            // 1-1001 differs by 1000 and is refused.
            if (o.lastSeed - o.firstSeed >= kMaxSeeds) {
                r.error = "--seeds " + v + " is more than " + std::to_string(kMaxSeeds) + " seeds";
                return r;
            }
        } else if (a == "--matches") {
            uint64_t n = 0;
            if (!value(v)) return r;
            if (!ParseWhole(v, n) || n < 1 || n > static_cast<uint64_t>(kMaxMatches)) {
                r.error = "--matches needs a number of matches from 1 to " +
                          std::to_string(kMaxMatches) + ", got '" + v + "'";
                return r;
            }
            o.matches = static_cast<int>(n);
        } else if (a == "--jobs") {
            uint64_t n = 0;
            if (!value(v)) return r;
            if (!ParseWhole(v, n) || n < 1 || n > static_cast<uint64_t>(kMaxJobs)) {
                r.error = "--jobs needs a number of processes from 1 to " +
                          std::to_string(kMaxJobs) + ", got '" + v + "'";
                return r;
            }
            o.jobs = static_cast<int>(n);
        } else if (a == "--tables") {
            if (!value(v)) return r;
            o.tables = v;
        } else if (a == "--compare") {
            if (!value(v)) return r;
            o.compare = v;
        } else if (a == "--game") {
            if (!value(v)) return r;
            o.game = v;
        } else if (!a.empty() && a[0] == '-') {
            // Known options are handled above, so a word still starting with a dash is unknown. An
            // OUT folder named that way has to be given as ./-name.
            r.error = "unknown option '" + a + "'";
            return r;
        } else if (outGiven) {
            r.error = "one OUT folder only, got '" + o.out.string() + "' and '" + a + "'";
            return r;
        } else if (a.empty()) {
            r.error = "the OUT folder needs a name, not an empty one";
            return r;
        } else {
            o.out = a;
            outGiven = true;
        }
    }
    if (!outGiven && !o.help) r.error = "name the OUT folder the report is written to";
    return r;
}

std::string CheckInputs(const BalanceReportOptions& o) {
    // With an error_code these calls do not throw; a path that cannot be examined counts as
    // absent. An OUT that does not exist yet passes.
    std::error_code ec;
    if (fs::exists(o.out, ec) && !fs::is_directory(o.out, ec))
        return "OUT " + o.out.string() + " is a file, not a folder";
    if (!o.tables.empty()) {
        if (!fs::is_directory(o.tables, ec))
            return "--tables " + o.tables.string() + " is no folder of tables";
        const std::vector<std::string> problems = CheckTables(o.tables);
        if (!problems.empty())
            return "--tables " + o.tables.string() + " fails the table check (" +
                   std::to_string(problems.size()) +
                   (problems.size() == 1 ? " problem" : " problems") +
                   "), the first: " + problems.front();
    }
    if (!o.compare.empty()) {
        const fs::path report = o.compare / "report.json";
        std::ifstream in(report);
        if (!in) return "--compare " + o.compare.string() + " holds no report.json";
        std::stringstream text;
        text << in.rdbuf();
        // The parsed numbers are dropped here; only whether the report can be read counts.
        const ReportParse parsed = ReadReportJson(text.str());
        if (!parsed.numbers)
            return "--compare " + report.string() + " is no balance report: " + parsed.error;
    }
    if (!o.game.empty() && !fs::is_regular_file(o.game, ec))
        return "--game " + o.game.string() + " is no program";
    return {};
}

}  // namespace BalanceReportArgs
