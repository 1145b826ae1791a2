// The designer's view of the balance: plays the autoplay pilot over a range of seeds, in game
// processes of their own (one per core), and draws what the runs add up to:
//   balance_report OUT [--seeds A-B] [--matches N] [--tables DIR] [--compare OTHER_OUT]
// writes OUT/report.html, its pictures (PNG, drawn offscreen by the engine's renderer),
// OUT/report.json with the same numbers, and OUT/runs/ with what each run printed.
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/TempFolder.h"
#include "game/data/BalanceTables.h"
#include "game/art/HeroRoster.h"
#include "game/data/TableNames.h"
#include "tools/BalanceReportCharts.h"
#include "tools/BalanceReportNumbers.h"
#include "tools/BalanceReportOptions.h"
#include "tools/BalanceReportPage.h"
#include "tools/BalanceReportRuns.h"

namespace fs = std::filesystem;

namespace {

// Returns 2, which main uses for options, inputs and output files it cannot work with; a failed
// run or picture makes main return 1 instead.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "balance_report: %s\n(balance_report --help shows the options)\n",
                 why.c_str());
    return 2;
}

// The game this tool was built with: app/tumbleweld in the same build tree.
fs::path GameOfThisBuild() {
    std::error_code ec;
    // The link names the running program itself, so the result does not depend on the current
    // folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty path comes back on failure; main's test for a regular file then refuses it.
    if (ec) return {};
    // The first parent_path drops the program's name, the second its folder:
    // build/tools/balance_report leads to build/app/tumbleweld.
    return self.parent_path().parent_path() / "app" / "tumbleweld";
}

// Groups digits in threes with spaces. It inserts from the right, so positions still to come stay
// valid: 1234567 becomes "1234 567", then "1 234 567". A minus sign would count as a digit, but
// the callers pass amounts above zero.
std::string Thousands(int v) {
    std::string s = std::to_string(v);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), " ");
    return s;
}

// What the report takes from the tables rather than from the runs: crown levels in rising order,
// and the heroes that have to be earned.
struct TableFacts {
    std::vector<int> crowns;
    std::vector<HeroInfo> heroes;
};

TableFacts ReadTableFacts(const fs::path& dir) {
    TableFacts facts;
    BalanceTables tables;
    std::vector<std::string> chapters;
    for (const char* name : {"chapter1", "chapter2"}) {
        std::string text;
        // A chapter that cannot be read is left out and the rest still load.
        if (tw::ReadTextFile(dir / (std::string(name) + ".json"), text)) chapters.push_back(text);
    }
    tables.LoadEnemyChapters(chapters);
    for (int level = 1; level <= kReportLevels; ++level) {
        const std::vector<EnemySpawnChapter> enemies = tables.GetEnemysWithLevel(level);
        // A level counts as a crown level when its first spawn entry has point 1; a level without
        // entries does not count.
        if (!enemies.empty() && enemies.front().point == 1) facts.crowns.push_back(level);
    }
    std::string heroText;
    if (tw::ReadTextFile(dir / "hero.json", heroText)) tables.LoadHeroShopData(heroText);
    for (const HeroShopDataSave& row : tables.heroShopDatas) {
        if (row.id == 0) continue;  // free, owned from the start
        HeroInfo info;
        info.id = row.id;
        // The roster is indexed by id, so the range is tested first; an id outside it gets a plain
        // name such as "hero 12".
        info.name = row.id >= 0 && row.id < kHeroRosterSize ? std::string(kHeroRoster[row.id].name)
                                                            : "hero " + std::to_string(row.id);
        // The first price above zero wins, in the order gold, gems, videos. The hero picture later
        // splits this text at ", ", which is why the thousands are parted by spaces and not
        // commas.
        if (row.buy_gold > 0)
            info.price = Thousands(row.buy_gold) + " gold";
        else if (row.buy_gem > 0)
            info.price = Thousands(row.buy_gem) + " gems";
        else if (row.buy_video > 0)
            info.price = std::to_string(row.buy_video) + " videos";
        if (row.level_unlock > 1) info.price += ", level " + std::to_string(row.level_unlock);
        facts.heroes.push_back(info);
    }
    return facts;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    const BalanceReportParse parsed =
        BalanceReportArgs::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // Help is looked at before the parse error, so asking for it works even next to a bad option.
    if (parsed.options.help) {
        std::printf("%s", BalanceReportArgs::Usage().c_str());
        return 0;
    }
    if (!parsed.error.empty()) return Refuse(parsed.error);
    BalanceReportOptions o = parsed.options;
    if (const std::string problem = BalanceReportArgs::CheckInputs(o); !problem.empty())
        return Refuse(problem);
    if (o.game.empty()) o.game = GameOfThisBuild();
    std::error_code ec;
    if (!fs::is_regular_file(o.game, ec))
        return Refuse("no game at " + o.game.string() + " (build it, or name it with --game)");

    const fs::path tables = o.tables.empty() ? tw::AssetFolder() / "tables" : o.tables;
    const TableFacts facts = ReadTableFacts(tables);
    // Read before anything is written, so that the old numbers are already in memory even if the
    // compared folder is OUT itself.
    std::optional<BalanceNumbers> before;
    if (!o.compare.empty()) before = ReadReportJson(ReadWhole(o.compare / "report.json")).numbers;

    const fs::path runs = o.out / "runs";
    // Clears what an earlier call left, so that an old run's report cannot be taken for one of
    // this call's.
    fs::remove_all(runs, ec);
    fs::create_directories(runs, ec);
    if (ec) return Refuse("cannot make " + runs.string() + ": " + ec.message());
    // Lives until main returns, because the runs and the asset folder made below use its path.
    const tw::TempFolder scratch("tw-balance-report");

    PilotRunPlan plan;
    plan.game = o.game;
    plan.runsDir = runs;
    plan.scratch = scratch.path();
    plan.firstSeed = o.firstSeed;
    plan.lastSeed = o.lastSeed;
    plan.matches = o.matches;
    // Both ends count: seeds 5-8 are 4 runs.
    const int seeds = static_cast<int>(o.lastSeed - o.firstSeed + 1);
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // More jobs than seeds would have nothing to do: 4 seeds on 16 cores give 4 jobs, and --jobs 2
    // gives 2.
    plan.jobs = std::min(seeds, o.jobs > 0 ? o.jobs : cores);
    if (!o.tables.empty()) {
        std::string error;
        // The asset folder is set just for tables of the caller's own; an empty path here means
        // failure, with the reason in `error`.
        plan.assetDir = AssetsWithTables(tw::AssetFolder(), o.tables, scratch.path(), error);
        if (plan.assetDir.empty()) return Refuse(error);
    }

    std::printf("balance_report: %d runs of %d matches, %d at once...\n", seeds, o.matches,
                plan.jobs);
    // Without the flush a piped stdout would hold this line back until the runs are over.
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<PilotRunResult> results = RunPilots(plan);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The loop goes on after a failure so that each bad seed gets its message, but one is enough
    // to stop the report: its totals would cover fewer runs than were asked for.
    bool failed = false;
    std::vector<PilotRun> played;
    for (const PilotRunResult& r : results) {
        if (r.exitCode != 0) {
            std::fprintf(stderr, "balance_report: seed %llu: the game exited with %d\n%s",
                         static_cast<unsigned long long>(r.seed), r.exitCode, r.logTail.c_str());
            failed = true;
            continue;
        }
        std::ifstream in(BalanceRunFiles::ReportOf(runs, r.seed));
        PilotRunParse run = ReadPilotRun(in, r.seed);
        if (!run.error.empty()) {
            std::fprintf(stderr, "balance_report: seed %llu: its report %s: %s\n",
                         static_cast<unsigned long long>(r.seed),
                         BalanceRunFiles::ReportOf(runs, r.seed).c_str(), run.error.c_str());
            failed = true;
            continue;
        }
        played.push_back(std::move(run.run));
    }
    if (failed) {
        std::fprintf(stderr, "balance_report: no report written; what the runs printed is in %s\n",
                     runs.c_str());
        return 1;
    }

    const std::string tablesLabel = o.tables.empty() ? "shipped with the game" : o.tables.string();
    const BalanceNumbers numbers =
        AddUpRuns(played, o.matches, facts.crowns, facts.heroes, tablesLabel);
    const std::string seedText = std::to_string(o.firstSeed) + "-" + std::to_string(o.lastSeed);
    const std::string nowLabel = "this report (seeds " + seedText + ")";
    // Built even without a comparison; the charts use it only when `before` is set.
    const std::string beforeLabel = "compared: " + o.compare.string();
    {
        std::ofstream json(o.out / "report.json");
        json << ReportJson(numbers);
        // A file that could not be opened leaves the stream failed, so this test catches that too.
        if (!json) return Refuse("cannot write " + (o.out / "report.json").string());
    }
    std::string error;
    // The optional becomes a pointer, where null stands for no comparison. Drawing comes before
    // the page is written, so a failure here leaves report.json but no new report.html.
    if (!BalanceCharts::DrawAll(numbers, before ? &*before : nullptr, nowLabel, beforeLabel, o.out,
                                error)) {
        std::fprintf(stderr, "balance_report: %s\n", error.c_str());
        return 1;
    }
    BalancePage::PageInfo info;
    info.seeds = seedText;
    info.compared = o.compare.string();
    info.seconds = seconds;
    info.jobs = plan.jobs;
    {
        std::ofstream page(o.out / "report.html");
        page << BalancePage::Html(numbers, before ? &*before : nullptr, info);
        if (!page) return Refuse("cannot write " + (o.out / "report.html").string());
    }
    std::printf("balance_report: %d runs played in %.1f s; wrote %s, %zu pictures and %s\n", seeds,
                seconds, (o.out / "report.html").c_str(), BalanceCharts::Pictures().size(),
                (o.out / "report.json").c_str());
    return 0;
}
