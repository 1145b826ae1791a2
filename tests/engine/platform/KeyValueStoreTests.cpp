/*
 * Runs KeyValueStore against SQLite files in temporary folders and checks both what the store
 * answers and what the file holds. Changes made through the setters wait in memory until
 * CommitFrame, Flush or the destructor writes them, and then a raw read-only query or a second
 * store reads them back. Start-up trouble comes either from bytes placed at the path before the
 * store opens, or from a FaultyDisk that is set before the store is constructed and has to outlive
 * it. LogCapture gathers the messages, while the process-wide stderr switch is turned off around
 * errors a test expects and must be turned on again.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/FaultyDisk.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, removed afterwards.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir_
        // may be taken from the string only after the call.
        std::string pattern = (fs::temp_directory_path() / "tw-kv-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "store.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail a
        // test that has already finished.
        fs::remove_all(dir_, ec);
    }

    // Names come back without their folder and in no particular order, since directory_iterator
    // promises none.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with test that does not scan the rest of the name.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    // A second, plain connection: what is really in the file.
    std::string QueryRaw(const std::string& sql) const {
        // Runs one statement and returns the first column of its first row as text, so an integer
        // 6 comes back as "6". A failed open, prepare or step leaves "(error)", which tests can
        // tell apart from "(no row)".
        sqlite3* db = nullptr;
        std::string out = "(error)";
        // Opening read-only keeps the check from creating the file: a missing store gives
        // "(error)" instead of a new empty database.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
                const int rc = sqlite3_step(stmt);
                if (rc == SQLITE_ROW) {
                    // The text is fetched before its length, because sqlite3_column_bytes then
                    // reports the size of that converted text.
                    const unsigned char* t = sqlite3_column_text(stmt, 0);
                    out.assign(t ? reinterpret_cast<const char*>(t) : "(null)",
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
                } else if (rc == SQLITE_DONE) {
                    out = "(no row)";
                }
            }
            // The statement has to go before the connection, as sqlite3_close refuses while a
            // statement is open. Finalizing a null statement, after a failed prepare, does
            // nothing.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return out;
    }

    // The databases set aside, without the logs that went with them.
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> bases;
        for (const std::string& name : FilesStartingWith("store.db.corrupt-")) {
            // The prefix alone is 17 characters, so taking the last four cannot run past the front
            // of the name.
            const std::string tail = name.substr(name.size() - 4);
            if (tail != "-wal" && tail != "-shm") bases.push_back(name);
        }
        return bases;
    }

    fs::path dir_;
    // The fixture does not create this file, so a test decides whether the store finds nothing, a
    // good store or prepared bytes there.
    std::string path_;
};

// Keys as the game writes them, and keys that would break a statement built from text.
const char* const kAwkwardKeys[] = {
    "KEY_WATCH_VIDEO_JJNS%%AA",
    "special_spin_x123@##",
    "it's",
    "say \"hi\"",
    "'; DROP TABLE kv; --",
    "%",
    "_",
    "?1",
    ":key",
    "@key",
    "$key",
    "Tên object",
    "",
    "a\\b",
};

TEST_F(KeyValueStoreTest, ValuesSurviveClosingAndReopening) {
    // Larger than SQLite's biggest page of 65,536 bytes, so the value has to be split over several
    // pages.
    const std::string big(100'000, 'x');
    // The explicit length keeps all three bytes; without it the string would end at the NUL and be
    // just "a".
    const std::string withNul("a\0b", 3);
    {
        KeyValueStore store(path_);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("GOLD", 1234567);
        store.SetInt("NEG", std::numeric_limits<int>::min());
        store.SetFloat("TR_TOAL_PLAYTIME", 3601.25f);
        // The smallest positive float turns into zero if it is rounded anywhere on the way to the
        // file and back.
        store.SetFloat("TINY", std::numeric_limits<float>::denorm_min());
        // SQLite turns a NaN bound as a double into NULL, so this value does not survive as an
        // ordinary number would.
        store.SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
        store.SetString("USER_DATA", R"({"Level":3,"Gold":50})");
        store.SetString("EMPTY", "");
        store.SetString("BIG", big);
        store.SetString("NUL", withNul);
        store.SetString("GONE", "soon");
        // This commit puts GONE into the file first, so the Delete below has to remove a saved row
        // and not merely cancel a waiting write.
        store.CommitFrame();
        store.Delete("GONE");
        // No CommitFrame: the destructor must flush the last frame's changes.
        store.SetInt("LAST_FRAME", 7);
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("GOLD"), 1234567);
    EXPECT_EQ(store.GetInt("NEG"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("TR_TOAL_PLAYTIME"), 3601.25f);
    EXPECT_EQ(store.GetFloat("TINY"), std::numeric_limits<float>::denorm_min());
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("NAN")));
    EXPECT_EQ(store.GetString("USER_DATA"), R"({"Level":3,"Gold":50})");
    EXPECT_TRUE(store.Has("EMPTY"));
    // The default would come back if an empty text were taken for a missing key.
    EXPECT_EQ(store.GetString("EMPTY", "default"), "");
    // Comparing inside EXPECT_TRUE keeps a failure from printing 100,000 characters twice.
    EXPECT_TRUE(store.GetString("BIG") == big);
    EXPECT_EQ(store.GetString("NUL"), withNul);
    EXPECT_FALSE(store.Has("GONE"));
    EXPECT_EQ(store.GetInt("LAST_FRAME"), 7);
    // WAL mode is recorded in the database file, which is why a separate connection can see it.
    EXPECT_EQ(QueryRaw("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryRaw("PRAGMA user_version"), std::to_string(KeyValueStore::SchemaVersion));
}

TEST_F(KeyValueStoreTest, AwkwardKeysAreStoredAsWritten) {
    {
        KeyValueStore store(path_);
        int i = 0;
        for (const char* key : kAwkwardKeys)
            store.SetInt(key, ++i);
        // Replaces the integer 2 stored under the second key, so the reading loop skips that key
        // and it is checked on its own.
        store.SetString("special_spin_x123@##", "2026-03-08T14:05:09.1234567+05:45");
    }
    KeyValueStore store(path_);
    int i = 0;
    for (const char* key : kAwkwardKeys) {
        ++i;
        // Wrapped in std::string because comparing two char pointers would compare addresses.
        if (std::string(key) == "special_spin_x123@##") continue;
        EXPECT_EQ(store.GetInt(key, -1), i) << key;
    }
    EXPECT_EQ(store.GetString("special_spin_x123@##"), "2026-03-08T14:05:09.1234567+05:45");
    // Similar keys stay apart: no pattern matching anywhere.
    EXPECT_FALSE(store.Has("KEY_WATCH_VIDEO_JJNS"));
    // This key would match if the stored "KEY_WATCH_VIDEO_JJNS%%AA" were ever used as a LIKE
    // pattern.
    EXPECT_FALSE(store.Has("KEY_WATCH_VIDEO_JJNSxxAA"));
    // The full count shows that no two keys were merged into one row and that the table outlived
    // the key containing DROP TABLE.
    EXPECT_EQ(QueryRaw("SELECT count(*) FROM kv"), std::to_string(std::size(kAwkwardKeys)));
    // Numbering starts at 1, so the value 1 belongs to the first key in the list.
    EXPECT_EQ(QueryRaw("SELECT key FROM kv WHERE value = 1"), "KEY_WATCH_VIDEO_JJNS%%AA");
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'special_spin_x123@##'"),
              "2026-03-08T14:05:09.1234567+05:45");
}

// A setter replaces the type along with the value, and getters do not convert: the text "12" is
// not read as the number 12, nor is 12.0f read as an int.
TEST_F(KeyValueStoreTest, EachValueHasOneTypeAndOtherGettersSeeTheDefault) {
    KeyValueStore store(path_);
    store.SetString("K", "12");
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetFloat("K", 0.5f), 0.5f);
    store.SetInt("K", 12);
    EXPECT_EQ(store.GetString("K", "none"), "none");
    EXPECT_EQ(store.GetInt("K"), 12);
    store.SetFloat("K", 12.0f);
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetFloat("K"), 12.0f);
    EXPECT_EQ(store.GetInt("MISSING", 1), 1);
    EXPECT_EQ(store.GetString("MISSING", "d"), "d");
}

TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyAtTheEndOfTheFrameInOneCommit) {
    KeyValueStore store(path_);
    // Taken as a starting point so that the check does not depend on what opening the store
    // counted.
    const int64_t base = store.CommitCount();
    store.SetInt("TR_TOTAL_MINUTES", 5);
    store.SetString("DR_LAST_DAY", "2026-03-08T14:05:09.1234567+05:45");
    store.SetInt("TR_TOTAL_MINUTES", 6);
    // "(no row)" also proves that the table exists already, because a missing table would give
    // "(error)".
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'TR_TOTAL_MINUTES'"), "(no row)");
    EXPECT_EQ(store.GetInt("TR_TOTAL_MINUTES"), 6);  // reads see the change at once
    store.CommitFrame();
    // Three setter calls on two keys make one commit, and the second value of TR_TOTAL_MINUTES
    // replaces the first before anything is written.
    EXPECT_EQ(store.CommitCount(), base + 1);
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'TR_TOTAL_MINUTES'"), "6");
    EXPECT_EQ(QueryRaw("SELECT count(*) FROM kv"), "2");
}

// Each frame's changes go to the file under their own keys, also when the entries of earlier
// frames' changes are reused for other keys (long and short ones, values of every type, and
// deletions in between).
TEST_F(KeyValueStoreTest, EveryFrameSavesItsOwnKeysAndValues) {
    // At 64 characters this is too long for the inline buffer of common std::string
    // implementations, so its storage is on the heap.
    const std::string longText(64, 'z');
    {
        KeyValueStore store(path_);
        store.SetInt("TR_TOTAL_MINUTES_OF_A_LONG_KEY", 1);
        store.SetString("S", "short");
        store.SetFloat("F", 0.5f);
        store.CommitFrame();
        store.SetString("ANOTHER_KEY_LONGER_THAN_SIXTEEN", longText);
        store.SetInt("TR_TOTAL_MINUTES", 2);
        // S is already in the file, so this frame has to remove a row; the next frame then has to
        // bring the same key back.
        store.Delete("S");
        store.CommitFrame();
        store.SetInt("TR_TOTAL_MINUTES_OF_A_LONG_KEY", 3);
        store.SetString("S", "back");
        store.CommitFrame();
        // The frames carry three, three, two and finally one change, so an entry wrongly kept from
        // a larger frame could bring back an old value.
        store.SetInt("TR_TOTAL_MINUTES", 4);
        store.CommitFrame();
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("TR_TOTAL_MINUTES_OF_A_LONG_KEY"), 3);
    EXPECT_EQ(store.GetString("S"), "back");
    EXPECT_EQ(store.GetFloat("F"), 0.5f);
    EXPECT_EQ(store.GetString("ANOTHER_KEY_LONGER_THAN_SIXTEEN"), longText);
    EXPECT_EQ(store.GetInt("TR_TOTAL_MINUTES"), 4);
    EXPECT_EQ(QueryRaw("SELECT count(*) FROM kv"), "5");
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'S'"), "back");
}

// A text saved again goes into its key's own storage and into spare entries of other keys: each
// frame's file holds exactly that frame's texts, whatever the earlier values were.
TEST_F(KeyValueStoreTest, TextsSavedAgainAndAgainKeepEachFramesValue) {
    // The texts are applied in order, so the same key may appear twice in one frame and the later
    // text must win.
    struct Frame {
        std::vector<std::pair<const char*, std::string>> texts;
        int number = 0;  // written under "N" in the same frame
    };
    const std::vector<Frame> frames = {
        {{{"USER_DATA", std::string(300, 'a')}, {"B", "b1"}}, 1},
        {{{"USER_DATA", "short"}}, 2},                             // shorter than its room
        {{{"USER_DATA", std::string(900, 'c')}, {"B", "b2"}}, 3},  // longer
        {{{"USER_DATA", "first"}, {"USER_DATA", "second"}}, 4},    // twice in one frame
        {{{"B", std::string(500, 'd')}}, 5},                       // only the other key
        {{{"USER_DATA", "second"}}, 6},                            // the same text again
        {{{"USER_DATA", ""}, {"B", "b3"}}, 7},
    };
    // These two hold the expected texts. A key missing from a frame keeps its earlier value, as it
    // should in the store.
    std::string userData;
    std::string b;
    {
        KeyValueStore store(path_);
        store.SetInt("USER_DATA", 9);  // a number first: a text then takes its place
        store.CommitFrame();
        for (size_t i = 0; i < frames.size(); ++i) {
            for (const auto& [key, text] : frames[i].texts) {
                store.SetString(key, text);
                (std::string_view(key) == "B" ? b : userData) = text;
            }
            // The number differs in each frame, so even the frame that repeats the text "second"
            // has something to commit.
            store.SetInt("N", frames[i].number);
            // Read before the commit, this checks the value in memory; the raw queries after the
            // commit check the file.
            EXPECT_EQ(store.GetString("USER_DATA"), userData) << "frame " << i;
            store.CommitFrame();
            EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'USER_DATA'"), userData)
                << "frame " << i;
            EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'B'"), b) << "frame " << i;
            EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'N'"),
                      std::to_string(frames[i].number))
                << "frame " << i;
        }
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetString("USER_DATA", "none"), "");
    EXPECT_TRUE(store.Has("USER_DATA"));
    EXPECT_EQ(store.GetString("B"), "b3");
    EXPECT_EQ(store.GetInt("N"), 7);
}

// The reading form that reuses the caller's string gives what GetString gives.
TEST_F(KeyValueStoreTest, GetStringIntoReadsLikeGetString) {
    KeyValueStore store(path_);
    store.SetString("DR_LAST_DAY", "2026-03-08T14:05:09.1234567+05:45");
    store.SetInt("N", 3);
    // Longer than any result below, so characters left over from the old content would show in the
    // comparison.
    std::string out = "left over from before, longer than what is read";
    store.GetStringInto("DR_LAST_DAY", out);
    EXPECT_EQ(out, "2026-03-08T14:05:09.1234567+05:45");
    // N holds an integer, so the text reader treats it like a missing key and gives the default.
    store.GetStringInto("N", out, "default");
    EXPECT_EQ(out, "default");
    // Without a default the string is emptied rather than left with its previous content.
    store.GetStringInto("MISSING", out);
    EXPECT_EQ(out, "");
}

TEST_F(KeyValueStoreTest, UnchangedWritesCauseNoCommit) {
    KeyValueStore store(path_);
    store.SetInt("TR_TOTAL_MINUTES", 5);
    // An ordinary comparison finds NaN different from NaN, which would make the same write count
    // as a change in each frame. The store has to recognise it as unchanged.
    store.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    store.SetString("S", "x");
    store.CommitFrame();
    const int64_t after = store.CommitCount();

    for (int frame = 0; frame < 10; ++frame) {
        store.SetInt("TR_TOTAL_MINUTES", 5);
        store.SetFloat("F", std::numeric_limits<float>::quiet_NaN());
        store.SetString("S", "x");
        // Deleting a key that is not there must not count as a change either.
        store.Delete("NEVER_SET");
        EXPECT_FALSE(store.HasPendingChanges());
        store.CommitFrame();
    }
    EXPECT_EQ(store.CommitCount(), after);
    // Flush follows the same rule as CommitFrame: with nothing waiting, the commit count stays
    // put.
    store.Flush();
    EXPECT_EQ(store.CommitCount(), after);

    // A different value, or a value of another type, is a change.
    store.SetFloat("TR_TOTAL_MINUTES", 5.0f);
    store.CommitFrame();
    EXPECT_EQ(store.CommitCount(), after + 1);
    store.Delete("S");
    store.CommitFrame();
    EXPECT_EQ(store.CommitCount(), after + 2);
    store.Flush();
    EXPECT_EQ(store.CommitCount(), after + 2);
}

// The app is killed (SIGKILL: no destructor, no flush) while it writes every frame.
TEST_F(KeyValueStoreTest, KilledWhileWritingEveryFrameLosesAtMostTheLastFrame) {
    // How many reported frames the parent waits for in each round before it kills the child, so
    // the kills fall at different points in the file's life.
    const int killAfter[] = {40, 113, 257};
    int lastSeen = 0;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The parent has no store or SQLite connection open at this point, in later rounds too,
        // because those are closed within each round. SQLite connections must not be carried
        // across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log::SetStderrEnabled(false);
            KeyValueStore store(path_);
            // A round goes on from the frame saved before the last kill, so the same file has to
            // survive all three kills.
            int frame = store.GetInt("frame");
            for (int i = 0; i < 1'000'000; ++i) {
                ++frame;
                // Several keys per frame: they must land together or not at all.
                store.SetInt("frame", frame);
                store.SetString("USER_DATA", "{\"Gold\":" + std::to_string(frame) + "}");
                store.SetFloat("TR_TOAL_PLAYTIME", static_cast<float>(frame) * 0.5f);
                // Fifty keys take turns, so the rows being rewritten vary from frame to frame:
                // frame 113 writes KEY_13.
                store.SetInt("KEY_" + std::to_string(frame % 50), frame);
                store.CommitFrame();
                // Reported only once committed.
                if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(2);
            }
            // _exit skips destructors and the test framework, so the child cannot run TearDown and
            // delete the folder the parent is using.
            _exit(0);
        }
        // The parent must drop its own copy of the write end, or the draining loop below would
        // wait forever instead of seeing end of file.
        close(fds[1]);
        int reported = 0;
        int count = 0;
        while (count < killAfter[round]) {
            pollfd p{fds[0], POLLIN, 0};
            // The ten-second limit turns a stuck child into a failed test instead of a hang.
            ASSERT_EQ(poll(&p, 1, 10'000), 1) << "child stopped reporting";
            int frame = 0;
            // Writes this small are atomic on a pipe, so a report arrives whole.
            ASSERT_EQ(read(fds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
            reported = frame;
            ++count;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Makes sure the child died from the signal and had not already ended by itself through
        // _exit.
        EXPECT_TRUE(WIFSIGNALED(status));
        int frame = 0;
        // The child may have committed and reported more frames between the last read and the
        // kill. They count as promised too, so the pipe is emptied before comparing.
        while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame))
            reported = frame;
        close(fds[0]);
        ASSERT_GT(reported, lastSeen);

        // Queried before a new store opens, so the check sees the file as the kill left it.
        EXPECT_EQ(QueryRaw("PRAGMA integrity_check"), "ok");
        LogCapture log;
        KeyValueStore store(path_);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        const int saved = store.GetInt("frame");
        // Everything reported as committed is there; at most the frame in flight came along too.
        EXPECT_GE(saved, reported);
        // The commit comes before the report, so a kill between the two leaves one extra frame:
        // with 57 reported, 57 or 58 may be saved.
        EXPECT_LE(saved, reported + 1);
        // These values were set in the same frame as the counter, so any mismatch means that part
        // of a frame was saved.
        EXPECT_EQ(store.GetString("USER_DATA"), "{\"Gold\":" + std::to_string(saved) + "}");
        EXPECT_EQ(store.GetFloat("TR_TOAL_PLAYTIME"), static_cast<float>(saved) * 0.5f);
        EXPECT_EQ(store.GetInt("KEY_" + std::to_string(saved % 50)), saved);
        lastSeen = saved;
    }
    EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty());
}

// The name becomes the test's suffix, so it has to be letters and digits. The function pointer
// accepts lambdas only if they capture nothing.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

// Replaces any existing content. The temporary stream closes at the end of the statement, so the
// bytes can be read as soon as this returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The seed is fixed, so the same length gives the same bytes each time, and tests can call this
// again to check that a file is unchanged. The top byte is used because the low bits of such a
// generator repeat quickly.
std::string Garbage(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1'103'515'245u + 12'345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// sqlite3_open creates a missing file, which the case with another program's database relies on.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Each entry leaves a non-empty file that the store must refuse. They range from bytes that are
// not a database, through a 15-byte piece of the 100-byte header, to healthy databases with a
// foreign table or a version number the store does not accept.
const Damage kDamages[] = {
    {"Garbage", [](const std::string& path) { WriteFile(path, Garbage(8192)); }},
    {"Truncated", [](const std::string& path) { WriteFile(path, "SQLite format 3"); }},
    {"PagesOverwritten",
     [](const std::string& path) {
         {
             // The inner block closes the store, which saves the rows. 2000 values of 40
             // characters are at least 80,000 bytes, so the subtraction of 8192 below cannot wrap
             // around.
             KeyValueStore store(path);
             for (int i = 0; i < 2000; ++i)
                 store.SetString("K" + std::to_string(i), std::string(40, 'v'));
         }
         // Leaving WAL mode moves the log's content into the main file and removes the log, so no
         // good copy of the pages remains beside the ruined ones.
         RunSql(path, "PRAGMA journal_mode=DELETE");
         std::string bytes = ReadFile(path);
         const std::string junk = Garbage(bytes.size() - 8192);
         bytes.replace(8192, junk.size(), junk);  // keep the header page, ruin the rest
         WriteFile(path, bytes);
     }},
    {"OtherProgramsDatabase",
     [](const std::string& path) { RunSql(path, "CREATE TABLE scores(name TEXT, points INT)"); }},
    {"NewerSchema",
     [](const std::string& path) {
         { KeyValueStore store(path); }
         // The store above is closed by now, so this changes the version of a complete and
         // otherwise valid database.
         RunSql(path, "PRAGMA user_version=99");
     }},
};

class DamagedStore : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedStore, IsKeptAsideAndAFreshStoreWorks) {
    GetParam().apply(path_);
    const std::string original = ReadFile(path_);
    // An empty file is a different case with its own handling, so a damage that wrote nothing
    // would test the wrong path.
    ASSERT_FALSE(original.empty());
    {
        LogCapture log;
        Log::SetStderrEnabled(false);
        KeyValueStore store(path_);
        Log::SetStderrEnabled(true);
        // The capture still receives messages while stderr is off, so the single error can be
        // counted.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("is unreadable"))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.ContainsSubstring("kept aside as " + path_ + ".corrupt-"));
        EXPECT_TRUE(store.IsPersistent());
        // One of the damages starts from a store that held K1; the fresh store must not contain
        // rows from it.
        EXPECT_FALSE(store.Has("K1"));
        store.SetInt("FIRST_PLAY_GAME", 1);
    }
    // Looked up after the store has closed, so the file has been through a whole session,
    // including the write on closing.
    const std::vector<std::string> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadFile((dir_ / kept[0]).string()) == original) << "kept copy differs";
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("FIRST_PLAY_GAME"), 1);
}

TEST_F(KeyValueStoreTest, LeftoverLogOfADamagedFileGoesAsideWithIt) {
    WriteFile(path_, Garbage(4096));
    // SQLite finds a log by its name, the database path plus "-wal", so one left behind would sit
    // beside the fresh store as if it belonged to it.
    WriteFile(path_ + "-wal", Garbage(100));
    Log::SetStderrEnabled(false);
    { KeyValueStore store(path_); }
    Log::SetStderrEnabled(true);
    const std::vector<std::string> bases = KeptAside();
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_TRUE(ReadFile((dir_ / bases[0]).string()) == Garbage(4096));
    // The log carries the same new base name as its database, so the two still form a pair.
    EXPECT_TRUE(ReadFile((dir_ / (bases[0] + "-wal")).string()) == Garbage(100));
}

TEST_F(KeyValueStoreTest, UnwritableFolderFallsBackToMemory) {
    LogCapture log;
    Log::SetStderrEnabled(false);
    // The parent folder does not exist and SQLite does not create folders, so the open fails.
    KeyValueStore store((dir_ / "missing" / "store.db").string());
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("kept in memory only"));
    store.SetInt("ST_MUSIC", 0);
    store.CommitFrame();
    // The stored 0 differs from the default 1, so the answer must come from the value kept in
    // memory.
    EXPECT_EQ(store.GetInt("ST_MUSIC", 1), 0);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// --- a disk that fails at start-up ---

using Fault = FaultyDisk::Fault;

// The player's progress and a paid purchase the game has not yet consumed.
constexpr const char* kRecord = R"({"Level":4,"Gold":1200,"Gem":35})";
constexpr const char* kPurchaseKey = "tw.services.store.pending";
constexpr const char* kPurchase = R"([{"transactionId":"LOCAL-1","productId":"gem3"}])";

// The destructor saves the values, so on return the file is complete and no connection is open.
// Call it before setting a fault, or the starting file itself would fail to be written.
void WritePlayersStore(const std::string& path) {
    KeyValueStore store(path);
    store.SetString("USER_DATA", kRecord);
    store.SetString(kPurchaseKey, kPurchase);
    store.SetInt("ST_MUSIC", 0);
}

struct DiskFault {
    const char* name;
    Fault fault;
};

// Faults that still let the file be read: the session has the player's values.
const DiskFault kWriteFaults[] = {{"DiskFull", Fault::Full}, {"ReadOnlyFolder", Fault::ReadOnly}};

// Combines the temporary folder of the base fixture with a fault as the parameter.
class StoreThatCannotBeWritten : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<DiskFault> {};

INSTANTIATE_TEST_SUITE_P(AtStartUp, StoreThatCannotBeWritten, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreThatCannotBeWritten, IsKeptRunsFromMemoryAndSavesOnceTheDiskRecovers) {
    WritePlayersStore(path_);
    const std::string before = ReadFile(path_);
    {
        FaultyDisk disk;  // outlives every store opened on it
        disk.Set(GetParam().fault);
        LogCapture log;
        Log::SetStderrEnabled(false);
        // Held by pointer so that the test can close the store at a chosen moment, while the disk
        // and the log capture still exist.
        auto store = std::make_unique<KeyValueStore>(path_);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->IsRetryingToSave());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("Key-value store " + path_ + " cannot be written ("))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.ContainsSubstring("saving is retried"));
        // A failed write says nothing bad about the content, so the file must not be treated as
        // damaged.
        EXPECT_TRUE(KeptAside().empty());
        EXPECT_EQ(store->GetString("USER_DATA"), kRecord);
        EXPECT_EQ(store->GetString(kPurchaseKey), kPurchase);
        // What the game tells the player.
        const std::optional<KeyValueStore::SaveTrouble> trouble = store->CurrentSaveTrouble();
        ASSERT_TRUE(trouble);
        EXPECT_FALSE(trouble->error.empty());

        // The player plays on; nothing reaches the disk yet and the file stays as it was.
        store->SetString("USER_DATA", R"({"Level":5,"Gold":1300,"Gem":35})");
        store->SetInt("ST_MUSIC", 1);
        // The file still holds ST_MUSIC from before, so the deletion has to be remembered until
        // the disk works. Dropping the unsaved value alone would let the old one return.
        store->Delete("ST_MUSIC");
        for (int frame = 0; frame < 3; ++frame)
            store->CommitFrame();
        store->Flush();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(ReadFile(path_) == before) << "the kept file was written to";

        EXPECT_TRUE(store->CurrentSaveTrouble());

        disk.Set(Fault::None);
        // No new change is made after the fault is lifted: Flush by itself has to retry and write
        // everything that waited.
        store->Flush();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->IsRetryingToSave());
        EXPECT_FALSE(store->CurrentSaveTrouble());
        EXPECT_TRUE(log.ContainsSubstring("can be written again"));
        EXPECT_FALSE(store->HasPendingChanges());
        // The failed attempts in between added no further errors to the one from start-up.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        // Guards against passing without the fault ever having taken effect.
        EXPECT_GT(disk.Hits(), 0) << "the fault was never hit";
        store.reset();
        Log::SetStderrEnabled(true);
    }
    EXPECT_EQ(QueryRaw("PRAGMA integrity_check"), "ok");
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetString("USER_DATA"), R"({"Level":5,"Gold":1300,"Gem":35})");
    EXPECT_EQ(store.GetString(kPurchaseKey), kPurchase);
    EXPECT_FALSE(store.Has("ST_MUSIC"));
    EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty());
}

// A session saves a record every few frames; its log must not grow to megabytes beside a store of
// kilobytes on a phone's small disk, and a checkpoint leaves none at all.
TEST_F(KeyValueStoreTest, TheLogStaysSmallAndACheckpointEmptiesIt) {
    KeyValueStore store(path_);
    uint64_t largest = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // The letter moves on with each frame, so every write is a real change. Together the texts
        // come to 4.5 million bytes, far above the limit of 409,600, so the log must be reused
        // rather than just extended.
        store.SetString("USER_DATA", std::string(1500, static_cast<char>('a' + frame % 26)));
        store.SetInt("PLAY_SECONDS", frame);
        store.CommitFrame();
        largest = std::max(largest, store.LogBytes());
    }
    // Shows that the size is really measured; a constant zero would pass the upper limit.
    EXPECT_GT(largest, 0u);
    EXPECT_LT(largest, 400u * 1024) << "bytes of log";
    store.Checkpoint();
    EXPECT_EQ(store.LogBytes(), 0u);
    store.SetInt("PLAY_SECONDS", -1);
    // A commit after the checkpoint checks that the emptied log can still be used.
    store.CommitFrame();
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'PLAY_SECONDS'"), "-1");
}

TEST_F(KeyValueStoreTest, SavingIsRetriedWhileFramesHaveChangesWithoutAFlush) {
    WritePlayersStore(path_);
    FaultyDisk disk;
    disk.Set(Fault::Full);
    Log::SetStderrEnabled(false);
    auto store = std::make_unique<KeyValueStore>(path_);
    Log::SetStderrEnabled(true);
    ASSERT_FALSE(store->IsPersistent());
    store->SetInt("TR_TOTAL_MINUTES", 1);
    store->CommitFrame();
    disk.Set(Fault::None);
    int frames = 0;
    // CommitFrame need not retry in each frame, so the loop allows up to 1000 of them. The counter
    // is also the saved value: if the store reopens in frame 120, the file must hold 120 and not a
    // value from an earlier frame.
    while (!store->IsPersistent() && frames < 1000) {
        store->SetInt("TR_TOTAL_MINUTES", ++frames);
        store->CommitFrame();
    }
    EXPECT_LT(frames, 1000) << "never reopened";
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'TR_TOTAL_MINUTES'"),
              std::to_string(frames));
    // Values loaded at start-up have to come through the reopening as well, not just those changed
    // since.
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'USER_DATA'"), kRecord);
    store.reset();
}

TEST_F(KeyValueStoreTest, QuittingBeforeTheDiskRecoversKeepsTheFileAndSaysWhatWasLost) {
    WritePlayersStore(path_);
    {
        FaultyDisk disk;
        disk.Set(Fault::Full);
        LogCapture log;
        Log::SetStderrEnabled(false);
        {
            KeyValueStore store(path_);
            // Overwrites the purchase in memory. As this never reaches the file, the old purchase
            // must be there on the next start.
            store.SetString(kPurchaseKey, "");
        }
        Log::SetStderrEnabled(true);
        // The message is written as the store closes, so the capture has to outlive the inner
        // block. The count is one because one key was changed.
        EXPECT_TRUE(log.ContainsSubstring("1 changed values of this session could not be saved"));
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetString(kPurchaseKey), kPurchase);
    EXPECT_EQ(store.GetString("USER_DATA"), kRecord);
}

// Faults that stop even reading: the session starts without the file's values.
const DiskFault kReadFaults[] = {{"IoError", Fault::IoError}, {"Locked", Fault::Busy}};

class StoreThatCannotBeRead : public KeyValueStoreTest,
                              public ::testing::WithParamInterface<DiskFault> {};

INSTANTIATE_TEST_SUITE_P(AtStartUp, StoreThatCannotBeRead, ::testing::ValuesIn(kReadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The opposite of a write fault: this session never saw the player's values, so saving it later
// would replace real progress with a new player's record. Its changes are therefore given up, even
// after the disk recovers.
TEST_P(StoreThatCannotBeRead, IsNeverWrittenOverWithTheBlankSession) {
    WritePlayersStore(path_);
    {
        FaultyDisk disk;
        disk.Set(GetParam().fault);
        LogCapture log;
        Log::SetStderrEnabled(false);
        auto store = std::make_unique<KeyValueStore>(path_);
        EXPECT_TRUE(store->LeftFileUnread());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.ContainsSubstring("Key-value store " + path_ + " cannot be read ("))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.ContainsSubstring("left as it is"));
        EXPECT_FALSE(store->Has("USER_DATA"));
        EXPECT_TRUE(KeptAside().empty());

        // What a new player's session writes.
        store->SetString("USER_DATA", R"({"Level":1,"Gold":200,"Gem":50})");
        // Flushed once under the fault and once after it, to show that neither attempt writes to
        // the file.
        store->Flush();
        disk.Set(Fault::None);
        store->Flush();
        EXPECT_TRUE(log.ContainsSubstring("this session's changes are not saved"));
        EXPECT_FALSE(store->IsRetryingToSave());
        store.reset();
        Log::SetStderrEnabled(true);
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetString("USER_DATA"), kRecord);
    EXPECT_EQ(store.GetString(kPurchaseKey), kPurchase);
    EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty());
}

TEST_F(KeyValueStoreTest, ANewStoreOnAFullDiskIsMadeOnceThereIsRoom) {
    FaultyDisk disk;
    disk.Set(Fault::Full);
    LogCapture log;
    Log::SetStderrEnabled(false);
    auto store = std::make_unique<KeyValueStore>(path_);
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(log.ContainsSubstring("cannot be opened"));
    // There was no file to begin with, so nothing was left unread and this session may be saved
    // later.
    EXPECT_FALSE(store->LeftFileUnread());
    EXPECT_FALSE(fs::exists(path_)) << "an empty file was left for the next start to adopt";
    store->SetInt("FIRST_PLAY_GAME", 1);
    // This attempt still meets the full disk; the change has to stay waiting for the second Flush.
    store->Flush();
    disk.Set(Fault::None);
    store->Flush();
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'FIRST_PLAY_GAME'"), "1");
}

TEST_F(KeyValueStoreTest, ADamagedStoreOnAFullDiskIsKeptAsideWithoutLeavingAnEmptyStore) {
    WriteFile(path_, Garbage(8192));
    {
        FaultyDisk disk;
        disk.Set(Fault::Full);
        LogCapture log;
        Log::SetStderrEnabled(false);
        auto store = std::make_unique<KeyValueStore>(path_);
        EXPECT_TRUE(log.ContainsSubstring("kept aside as " + path_ + ".corrupt-"));
        // The kept path must begin with the store's own path, as rfind with position 0 gives 0
        // only for a match at the front.
        EXPECT_EQ(store->KeptAsidePath().rfind(path_ + ".corrupt-", 0), 0u);
        EXPECT_FALSE(fs::exists(path_)) << "an empty file was left for the next start to adopt";
        store->SetInt("FIRST_PLAY_GAME", 1);
        disk.Set(Fault::None);
        // Creates the new store at the original path, which has been free since the damaged file
        // was renamed.
        store->Flush();
        EXPECT_TRUE(store->IsPersistent());
        store.reset();
        Log::SetStderrEnabled(true);
    }
    const std::vector<std::string> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadFile((dir_ / kept[0]).string()) == Garbage(8192));
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("FIRST_PLAY_GAME"), 1);
}

// What an earlier start on a full disk left: the store kept aside and an empty file in its place.
TEST_F(KeyValueStoreTest, AnEmptyStoreBesideAReadableKeptStoreGivesWayToIt) {
    WritePlayersStore(path_);
    const std::string kept = path_ + ".corrupt-20260101T000000Z";
    // The store is closed by now, so renaming the one file takes all its data along.
    fs::rename(path_, kept);
    WriteFile(path_, "");
    {
        LogCapture log;
        Log::SetStderrEnabled(false);
        KeyValueStore store(path_);
        Log::SetStderrEnabled(true);
        EXPECT_TRUE(log.ContainsSubstring("moved it back"));
        EXPECT_TRUE(log.ContainsSubstring(kept));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetString("USER_DATA"), kRecord);
        EXPECT_EQ(store.GetString(kPurchaseKey), kPurchase);
    }
    // The kept store is moved and not copied, so the next start does not find a second version of
    // it.
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(QueryRaw("SELECT value FROM kv WHERE key = 'USER_DATA'"), kRecord);
}

TEST_F(KeyValueStoreTest, AnEmptyStoreBesideADamagedKeptStoreIsNotTakenSilently) {
    const std::string kept = path_ + ".corrupt-20260101T000000Z";
    WriteFile(kept, Garbage(4096));
    WriteFile(path_, "");
    {
        LogCapture log;
        Log::SetStderrEnabled(false);
        KeyValueStore store(path_);
        Log::SetStderrEnabled(true);
        // The kept file is no usable store, so the empty one is used, but the player's possible
        // loss is reported as one error.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsSubstring("is empty and no store kept aside beside it (" + kept))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(store.IsPersistent());
        // Written on closing, this makes the store non-empty, which is what keeps the next start
        // quiet.
        store.SetInt("FIRST_PLAY_GAME", 1);
    }
    EXPECT_TRUE(ReadFile(kept) == Garbage(4096));
    // A new capture holds messages from the second start alone.
    LogCapture log;
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("FIRST_PLAY_GAME"), 1);
    EXPECT_TRUE(log.Lines().empty()) << "the store is no longer empty";
}

TEST(KeyValueStoreInMemory, WorksQuietlyWithoutAFile) {
    LogCapture log;
    KeyValueStore store(":memory:");
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("USER_DATA", "{}");
    store.CommitFrame();
    // Commits are counted even though there is no file behind them.
    EXPECT_EQ(store.CommitCount(), 1);
    EXPECT_EQ(store.GetString("USER_DATA"), "{}");
    store.Flush();
    // Asking for memory is a choice, not a failure, so unlike the unwritable folder it logs
    // nothing.
    EXPECT_TRUE(log.Lines().empty());
    // Checks that the special name was not taken for a file in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

}  // namespace
}  // namespace tw
