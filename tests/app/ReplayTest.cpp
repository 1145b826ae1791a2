// A run recorded with --record and played again with --replay in another process reaches the
// same end: the same match result, the same saved record, the same analytics log. A recording
// that cannot give the same end is refused with its reason, never with a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/StoreRows.h"
#include "engine/testing/TempFolder.h"
#include "tests/app/RunApp.h"

namespace {

using ::testing::HasSubstr;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> StoreRows(const std::string& dataDir) {
    std::vector<std::string> rows = tw::testing::StoreRows(dataDir + "/tumbleweld.db");
    EXPECT_FALSE(rows.empty()) << "no saved store in " << dataDir;
    return rows;
}

std::string LineStartingWith(const std::string& output, const std::string& prefix) {
    const size_t at = output.find(prefix);
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
        if (at == 0 || output[at - 1] == '\n')
            out.push_back(output.substr(at, output.find('\n', at) - at));
    return out;
}

// `args` recorded into dir/run.txt over the fresh folder dir/first, then replayed in another
// process into the fresh dir/second: both ended well, with the same lines starting with
// `resultPrefix`, frame count, saved store and analytics log. The recorded result lines.
std::vector<std::string> RecordAndReplay(const tw::TempFolder& dir, const std::string& args,
                                         const std::string& resultPrefix) {
    const apptest::RunResult recorded =
        apptest::RunApp(args + " --data-dir " + (dir / "first") + " --record " + (dir / "run.txt"));
    EXPECT_EQ(recorded.exitCode, 0) << recorded.output;
    const apptest::RunResult replayed =
        apptest::RunApp("--replay " + (dir / "run.txt") + " --data-dir " + (dir / "second"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;

    const std::vector<std::string> results = LinesStartingWith(recorded.output, resultPrefix);
    EXPECT_FALSE(results.empty()) << recorded.output;
    EXPECT_EQ(LinesStartingWith(replayed.output, resultPrefix), results);
    EXPECT_EQ(LineStartingWith(replayed.output, "Stopped after "),
              LineStartingWith(recorded.output, "Stopped after "));
    const std::vector<std::string> store = StoreRows(dir / "first");
    // The reward timers' keys hold device-clock times: they agree only if the clock did.
    EXPECT_THAT(store, ::testing::Contains(HasSubstr("DR_LAST_DAY text '")));
    EXPECT_EQ(StoreRows(dir / "second"), store);
    EXPECT_EQ(ReadAll(dir / "second/analytics.jsonl"), ReadAll(dir / "first/analytics.jsonl"));
    return results;
}

TEST(Replay, ARecordedAutofightEndsTheSameInAnotherProcess) {
    const tw::TempFolder dir("tw-replay");
    const std::string file = dir / "run.txt";
    ASSERT_EQ(RecordAndReplay(dir, "--headless --fast --autofight --seed 11", "[info] Autofight: ")
                  .size(),
              1u);

    // Another seed (as another build would) plays another match: the pilot ends it, and so the
    // run, in another frame than the recorded one, and the replay says so.
    std::string other = ReadAll(file);
    const std::string seedLine = "\nseed 11\n";
    ASSERT_NE(other.find(seedLine), std::string::npos);
    other.replace(other.find(seedLine), seedLine.size(), "\nseed 12\n");
    WriteAll(dir / "other.txt", other);
    const apptest::RunResult diverged =
        apptest::RunApp("--replay " + (dir / "other.txt") + " --data-dir " + (dir / "third"));
    EXPECT_EQ(diverged.exitCode, 1) << diverged.output;
    EXPECT_THAT(diverged.output, HasSubstr("Replay: the run went another way: in frame "));
}

// The autoplay pilot's run through the menus and two matches: replayed, the pilot posts
// nothing (its taps and thumb are in the file) and the run still ends the same.
TEST(Replay, ARecordedAutoplayRunThroughTheMenusEndsTheSame) {
    const tw::TempFolder dir("tw-replay-autoplay");
    EXPECT_EQ(RecordAndReplay(dir, "--headless --fast --autoplay 2 --seed 5", "Match ").size(), 2u);
}

// Recorded over a saved game, a run replays into a copy of the folder as it was. (Replayed into
// an empty folder, the game would start a new player with fresh reward timers.)
TEST(Replay, ARunRecordedOverASavedGameReplaysIntoACopyOfItsFolder) {
    namespace fs = std::filesystem;
    const tw::TempFolder dir("tw-replay");
    const std::string first = dir / "first", copy = dir / "copy", file = dir / "run.txt";
    ASSERT_EQ(apptest::RunApp("--headless --fast --frames 30 --data-dir " + first).exitCode, 0);
    fs::copy(first, copy, fs::copy_options::recursive);
    const apptest::RunResult recorded = apptest::RunApp(
        "--headless --fast --autofight --seed 3 --data-dir " + first + " --record " + file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_THAT(recorded.output, HasSubstr("replays only into a copy of the folder"));
    EXPECT_THAT(ReadAll(file), HasSubstr("\ndata-folder used\n"));

    const apptest::RunResult replayed = apptest::RunApp("--replay " + file + " --data-dir " + copy);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(LineStartingWith(replayed.output, "Autofight: "),
              LineStartingWith(recorded.output, "Autofight: "));
    EXPECT_EQ(StoreRows(copy), StoreRows(first));
    EXPECT_EQ(ReadAll(copy + "/analytics.jsonl"), ReadAll(first + "/analytics.jsonl"));
}

// A run recorded for a few frames of the menu, and variants of its text.
class RefusedReplay : public ::testing::Test {
protected:
    void SetUp() override {
        const apptest::RunResult r =
            apptest::RunApp("--headless --fast --frames 20 --seed 5 --data-dir " +
                            (dir_ / "recorded") + " --record " + (dir_ / "run.txt"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        text_ = ReadAll(dir_ / "run.txt");
        ASSERT_THAT(text_, HasSubstr("\nend 20\n"));
    }
    std::string Edited(const std::string& from, const std::string& to) const {
        std::string t = text_;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    }

    tw::TempFolder dir_{"tw-replay"};
    std::string text_;
};

TEST_F(RefusedReplay, EachFaultIsNamedAndTheExitStatusIsOne) {
    struct Case {
        const char* what;
        std::function<std::string()> text;  // the recording's text
        bool usedFolder;                    // the data folder holds a file
        const char* message;
    };
    const Case cases[] = {
        {"a folder with a saved game", [&] { return text_; }, true,
         "replay it into an empty --data-dir"},
        {"a recording made over a saved game, into an empty folder",
         [&] { return Edited("data-folder empty", "data-folder used"); }, false,
         "replay it into a copy of that folder"},
        {"cut short", [&] { return text_.substr(0, text_.rfind("end ")); }, false,
         "no end line: it is cut short or damaged"},
        {"a later version", [&] { return Edited("tw-run-recording 1", "tw-run-recording 9"); },
         false, "version 9; this build reads version 1"},
        // The input is quoted escaped, never as raw bytes to the terminal.
        {"not a recording", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0", 11); }, false,
         "not a run recording (it starts with '\\x89PNG\\r', not"},
        {"a binary line among the frames",
         [&] { return Edited("\nend 20", "\n" + std::string(100, '\x01') + "\nend 20"); }, false,
         "unknown line '\\x01\\x01"},
        {"a setting this build lacks",
         [&] { return Edited("option dev off", "option dev off\noption warp on"); }, false,
         "the setting 'warp', which this build does not know"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir_ / ("case" + std::to_string(n) + ".txt");
        const std::string data = dir_ / ("data" + std::to_string(n++));
        WriteAll(file, c.text());
        if (c.usedFolder) {
            std::filesystem::create_directories(data);
            WriteAll(data + "/tumbleweld.db", "x");
        }
        const apptest::RunResult r = apptest::RunApp("--replay " + file + " --data-dir " + data);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
        if (!c.usedFolder) {
            EXPECT_FALSE(std::filesystem::exists(data)) << "a refused replay wrote";
        }
    }
    const apptest::RunResult missing =
        apptest::RunApp("--replay " + (dir_ / "nothing.txt") + " --data-dir " + (dir_ / "d"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.output, HasSubstr("cannot read the recording"));
}

// A recording of any length costs little memory to refuse; one longer than hours of play is
// refused before it is read.
TEST_F(RefusedReplay, AnOverlongRecordingIsRefusedUnreadInLittleMemory) {
    const std::string file = dir_ / "long.txt";
    {
        const size_t at = text_.find("\nframe ") + 1;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text_.substr(0, at);
        std::string frames;
        for (int i = 0; i < 1 << 14; ++i)
            frames += "frame 0.016666666666666666\n";
        int64_t count = 0;
        for (size_t written = 0; written < (100u << 20); written += frames.size(), count += 1 << 14)
            out << frames;
        out << "end " << count << "\n";
    }
    size_t peak = 0;
    const apptest::RunResult r = apptest::RunAppWithMemoryLimit(
        "--replay " + file + " --data-dir " + (dir_ / "d"), size_t{1} << 30, peak);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("it is 100 MB, over the 32 MB a recording may have"));
    EXPECT_LT(peak, size_t{300} << 20) << "peak resident memory";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "d"));
}

TEST_F(RefusedReplay, ARecordingThatCannotBeWrittenStopsTheRun) {
    const apptest::RunResult r =
        apptest::RunApp("--headless --fast --frames 5 --data-dir " + (dir_ / "d") + " --record " +
                        (dir_ / "no/such/folder/run.txt"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.output, HasSubstr("cannot write the recording"));
}

}  // namespace
