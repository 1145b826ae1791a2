#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

using apptest::RunApp;
using apptest::RunResult;

namespace {

// Starts the game on `dataDir` and SIGKILLs it `delayMs` after it says its start-up scene is
// loaded (the scene is built in the first frame, which is out a moment later). False when the
// game never got that far.
bool StartAndKill(const std::string& dataDir, int delayMs, std::string& output) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string cmd = "exec " + apptest::Launcher() + "'" + apptest::kBinary +
                            "' --headless --frames 100000 --data-dir '" + dataDir + "'";
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    bool started = false;
    char buf[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!started && std::chrono::steady_clock::now() < giveUp) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 1000) != 1) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
        started = output.find("Scene loaded: Startup") != std::string::npos;
    }
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    return started && WIFSIGNALED(status);
}

}  // namespace

// A new player's data folder, killed while the game makes its store and shows the first frames:
// nothing the player did can be lost (nothing was done yet), and the next start opens a sound
// store with the new player's state, without setting anything aside or reporting an error.
TEST(NewDataFolderKillTest, KilledAroundItsFirstFrameTheNextStartIsANewPlayer) {
    for (int delayMs : {0, 1, 3, 8, 20, 45}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the start-up scene");
        const tw::TempFolder root("tw-new-folder-kill");
        const std::string data = root.str() + "/data";
        std::string first;
        ASSERT_TRUE(StartAndKill(data, delayMs, first)) << first;

        // On to the menu, which saves the reward timers.
        const RunResult next = RunApp("--headless --fast --frames 300 --data-dir '" + data + "'");
        EXPECT_EQ(next.exitCode, 0) << next.output;
        EXPECT_NE(next.output.find("Player data: new player"), std::string::npos) << next.output;
        EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
        EXPECT_EQ(next.output.find("kept in memory"), std::string::npos) << next.output;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << entry.path();
        // And the store took what that start saved.
        tw::LogCapture log;
        tw::Log::SetStderrEnabled(false);
        {
            tw::KeyValueStore store(data + "/tumbleweld.db");
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.KeptAsidePath().empty());
            EXPECT_TRUE(store.Has("TR_LAST_CLAIMED"));
        }
        tw::Log::SetStderrEnabled(true);
        EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0);
    }
}
