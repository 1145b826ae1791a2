/*
 * Runs the game once per seed in child processes and can prepare an asset folder with other tables
 * for them. RunPilots fills the free job slots through Start, waits for any child to end, notes
 * how it ended and fills the slot again. The children share nothing but the plan's folders, where
 * file names carrying the seed keep their output apart. AssetsWithTables has to run before
 * RunPilots if its folder is to be the plan's assetDir.
 */
#include "tools/BalanceReportRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "game/data/TableNames.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace fs = std::filesystem;

namespace BalanceRunFiles {
fs::path PrintedBy(const fs::path& runsDir, uint64_t seed) {
    return runsDir / ("seed-" + std::to_string(seed) + ".txt");
}
// The game writes this file itself, through --autoplay-report; the .txt beside it catches its
// standard output.
fs::path ReportOf(const fs::path& runsDir, uint64_t seed) {
    return runsDir / ("seed-" + std::to_string(seed) + ".jsonl");
}
}  // namespace BalanceRunFiles

namespace {

std::string Tail(const fs::path& file, size_t lines) {
    std::ifstream in(file);
    std::deque<std::string> last;
    std::string line;
    while (std::getline(in, line)) {
        last.push_back(line);
        if (last.size() > lines) last.pop_front();
    }
    std::string out;
    for (const std::string& l : last)
        out += l + "\n";
    return out;
}

// One game process, its output in files; the pid, or -1 with `error` set.
pid_t Start(const PilotRunPlan& plan, uint64_t seed, std::string& error) {
    const fs::path data = plan.scratch / ("data-" + std::to_string(seed));
    std::error_code ec;
    fs::create_directories(data, ec);
    const std::vector<std::string> args = {plan.game.string(),
                                           "--headless",
                                           "--fast",
                                           "--autoplay",
                                           std::to_string(plan.matches),
                                           "--seed",
                                           std::to_string(seed),
                                           "--data-dir",
                                           data.string(),
                                           "--autoplay-report",
                                           BalanceRunFiles::ReportOf(plan.runsDir, seed).string()};
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // null at the end marks where the list stops; env and envp below follow the same rule.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // An inherited TW_ASSET_DIR is dropped only when the plan brings its own, as two entries of
    // one name would leave open which counts. The 13 characters include the "=", so a longer name
    // with the same beginning stays.
    for (char** e = environ; *e; ++e)
        if (plan.assetDir.empty() || std::strncmp(*e, "TW_ASSET_DIR=", 13) != 0)
            env.emplace_back(*e);
    if (!plan.assetDir.empty()) env.push_back("TW_ASSET_DIR=" + plan.assetDir.string());
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const std::string printed = BalanceRunFiles::PrintedBy(plan.runsDir, seed).string();
    const std::string log = (plan.scratch / ("seed-" + std::to_string(seed) + ".log")).string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_CREAT makes the file but not its folder, so runsDir must exist beforehand. O_TRUNC clears
    // what an earlier run left.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, printed.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the game must be given as a path. It returns the error
    // number instead of setting errno, which is why strerror gets failed.
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        error = "cannot start " + plan.game.string() + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

}  // namespace

// Results stand in seed order whatever order the games finish in, because each entry is added at
// its start.
std::vector<PilotRunResult> RunPilots(const PilotRunPlan& plan) {
    std::vector<PilotRunResult> results;
    // An index rather than a pointer, since push_back may move the results to new memory.
    std::map<pid_t, size_t> running;  // pid -> place in results
    uint64_t next = plan.firstSeed;
    const int jobs = plan.jobs < 1 ? 1 : plan.jobs;
    while (next <= plan.lastSeed || !running.empty()) {
        while (next <= plan.lastSeed && static_cast<int>(running.size()) < jobs) {
            PilotRunResult r;
            r.seed = next;
            std::string error;
            const pid_t pid = Start(plan, next, error);
            results.push_back(r);
            if (pid < 0) {
                // A game that did not start takes no slot, so the loop goes straight on to the
                // next seed.
                results.back().exitCode = -1;
                results.back().logTail = error;
            } else {
                running[pid] = results.size() - 1;
            }
            ++next;
        }
        // With at least one job, nothing running here means that every seed has been tried, and
        // the outer condition ends the loop.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            // A signal only interrupted the wait; the children are still there.
            if (errno == EINTR) continue;
            break;  // no children left to wait for
        }
        const auto it = running.find(done);
        // waitpid(-1) reports any child of this process, so one not started here is passed over.
        if (it == running.end()) continue;
        PilotRunResult& r = results[it->second];
        // A killed game has no exit code and gets -1; the signal's number is added to logTail
        // below.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r.exitCode != 0) {
            const fs::path log = plan.scratch / ("seed-" + std::to_string(r.seed) + ".log");
            r.logTail = Tail(BalanceRunFiles::PrintedBy(plan.runsDir, r.seed), 3) + Tail(log, 8);
            if (WIFSIGNALED(status))
                r.logTail += "(stopped by signal " + std::to_string(WTERMSIG(status)) + ")\n";
        }
        running.erase(it);
    }
    return results;
}

fs::path AssetsWithTables(const fs::path& gameAssets, const fs::path& tables, const fs::path& into,
                          std::string& error) {
    std::error_code ec;
    // The folder has to be fresh: both the linking and the copying fail on a name that already
    // exists.
    const fs::path dir = into / "assets";
    fs::create_directories(dir / "tables", ec);
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return {};
    }
    for (const fs::directory_entry& e : fs::directory_iterator(gameAssets, ec)) {
        // A real tables folder was made above, and a link of that name would collide with it.
        if (e.path().filename() == "tables") continue;
        // A relative link target would be resolved from the link's own folder, hence absolute.
        fs::create_symlink(fs::absolute(e.path()), dir / e.path().filename(), ec);
        if (ec) {
            error = "cannot link " + e.path().string() + ": " + ec.message();
            return {};
        }
    }
    // Only the tables the game knows by name are copied; one missing from the folder is an error,
    // and extra files stay behind.
    for (std::string_view name : kTableNames) {
        const std::string file = std::string(name) + ".json";
        fs::copy_file(tables / file, dir / "tables" / file, ec);
        if (ec) {
            error = "cannot copy " + (tables / file).string() + ": " + ec.message();
            return {};
        }
    }
    return dir;
}
