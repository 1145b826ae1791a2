/*
 * Checks the local analytics log, a file that takes one JSON object per line. The tests make calls
 * through the Analytics interface of the installed services, or on a LocalAnalytics of their own,
 * then read the file back and compare it with what was logged. The fixture's tests also look at
 * the copy in memory through ServiceControls. The rest build their own app or folder, because they
 * need a fixed clock, a file left by an earlier session or a disk that fills up. Services must be
 * installed before Services::Get() is used, and a logger that is to be closed first lives in an
 * inner block.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/ServiceControls.h"

namespace tw {
namespace {

// Ordered, so the test sees the parameters in the order they were written.
std::vector<nlohmann::ordered_json> ReadLines(const std::string& path) {
    // A missing file gives an empty vector, because the first getline fails at once. Half a line
    // makes parse throw, so each caller also checks that every line is whole.
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        out.push_back(nlohmann::ordered_json::parse(line));  // throws if not JSON
    return out;
}

// "2026-03-08T14:05:09.123Z"
bool IsUtcTime(const std::string& t) {
    // Each 'd' stands for one digit and every other character must match itself. Only the shape is
    // checked, not whether the month or hour is in range.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    // Equal lengths (24 characters) must come first, since the loop uses one index for both
    // strings.
    if (t.size() != shape.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i])
            return false;
    return true;
}

// GoogleTest builds a new fixture for each test, so counts such as "one line" start from that
// test's own app.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallLocalServices(app_.engine(), testutil::SettingsFor(app_)); }
    std::string FilePath() const { return app_.dataDir() + "/analytics.jsonl"; }

    // Must stay above controls_, which is built from this app's engine; members are constructed in
    // the order of their declaration and destroyed in reverse.
    TestApp app_;
    ServiceControls controls_{app_.engine()};
};

TEST_F(AnalyticsTest, EveryRecordIsOneJsonObjectPerLineInTheDataFolder) {
    Analytics& a = Services::Get().analytics();
    a.SetCollectionEnabled(true);
    a.LogEvent("ShowRewardX2");
    // 5'000'000'000 does not fit in 32 bits, so a value narrowed on its way to the file would come
    // back different.
    a.LogEvent("buy_hero", {{"level", 0}, {"hero_id", 3}, {"big", 5'000'000'000}});
    a.SetUserProperty(kUserPropertySignUpMethod, "Google");
    a.SetUserProperty("user_level", "12");
    a.SetUserId("player-7");

    // The file is read while the app is still running and before any frame is stepped, so each
    // call must have put its line there by itself.
    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& l : lines)
        EXPECT_TRUE(IsUtcTime(l.at("time").get<std::string>()));
    EXPECT_EQ(lines[0].at("name"), "ShowRewardX2");
    EXPECT_TRUE(lines[0].at("params").empty());
    EXPECT_EQ(lines[1].at("name"), "buy_hero");
    // Parameters keep the caller's order and their integer values.
    std::vector<std::pair<std::string, int64_t>> params;
    // ordered_json iterates in the order of the text. The plain json type would sort the keys to
    // big, hero_id, level and hide a wrong order.
    for (auto it = lines[1].at("params").begin(); it != lines[1].at("params").end(); ++it)
        params.emplace_back(it.key(), it.value().get<int64_t>());
    EXPECT_EQ(params, (std::vector<std::pair<std::string, int64_t>>{
                          {"level", 0}, {"hero_id", 3}, {"big", 5'000'000'000}}));
    EXPECT_EQ(lines[2].at("userProperty"), "sign_up_method");
    EXPECT_EQ(lines[2].at("value"), "Google");
    EXPECT_EQ(lines[3].at("userProperty"), "user_level");
    EXPECT_EQ(lines[3].at("value"), "12");
    EXPECT_EQ(lines[4].at("userId"), "player-7");

    // The same calls must also show in the record kept in memory, which other tests can query
    // without reading the file.
    EXPECT_EQ(controls_.analytics().EventsNamed("buy_hero").size(), 1u);
    EXPECT_EQ(controls_.analytics().userProperties().at("user_level"), "12");
}

// The lines are written without building a JSON tree; byte for byte they are what the JSON
// library writes for the same record, whatever the names and values hold.
TEST(LocalAnalyticsFile, LinesAreByteForByteTheJsonLibrarysOwn) {
    // Each row holds one difficulty: no parameters, a negative number, the ends of int64, quotes
    // and backslashes, control characters, letters of two to four bytes, a repeated name. The
    // length 11 in the control row counts the literal's 10 characters and its closing NUL, so that
    // name really ends in a zero byte.
    const struct {
        std::string name;
        std::vector<AnalyticsParameter> params;
    } events[] = {
        {"ShowRewardX2", {}},
        {"buy_hero", {{"level", 0}, {"hero_id", -3}, {"big", 5'000'000'000}}},
        {"min_max", {{"lo", INT64_MIN}, {"hi", INT64_MAX}}},
        {"quote\"back\\slash/", {{"tab\there", 1}}},
        {std::string("ctl\x01\x1f\b\f\n\r\x7f", 11), {{"nul", 2}}},
        {"h\xC3\xA9ros \xE2\x9A\x94 \xF0\x9F\x8F\x86", {{"\xC3\xA9", 4}}},
        // A name given twice: its first place, its last value.
        {"twice", {{"a", 1}, {"b", 2}, {"a", 3}}},
    };
    // The last row has an empty name and an empty value: it must still give a full line with both
    // fields.
    const struct {
        std::string name, value;
    } properties[] = {{"user_level", "12"}, {"sign\"up", "G\\oo\ngle"}, {"", ""}};
    const std::string userId = "player\t7\xC3\xA9";

    const std::string dir = TestApp::MakeTempDir();
    const DateTime now = *DateTime::Parse("2026-05-04T09:00:00.1230000+00:00");
    {
        // The fixed clock gives every line the same time, so whole lines can be compared. The
        // block destroys the logger before the file is read.
        LocalAnalytics analytics(dir + "/analytics.jsonl", [now] { return now; });
        for (const auto& e : events)
            analytics.LogEvent(e.name, e.params);
        for (const auto& p : properties)
            analytics.SetUserProperty(p.name, p.value);
        analytics.SetUserId(userId);
    }
    // Built in the order of the calls above: events, then properties, then the user id. The final
    // comparison depends on that order.
    std::vector<std::string> expected;
    for (const auto& e : events) {
        nlohmann::ordered_json line;
        line["time"] = "2026-05-04T09:00:00.123Z";
        line["name"] = e.name;
        // Without this an event that has no parameters would dump "params" as null instead of {}.
        line["params"] = nlohmann::ordered_json::object();
        // Assigning by key gives the rule for repeated names: a=1, b=2, a=3 overwrites a where it
        // stands and yields {"a":3,"b":2}.
        for (const auto& p : e.params)
            line["params"][p.name] = p.value;
        expected.push_back(line.dump());
    }
    for (const auto& p : properties) {
        nlohmann::ordered_json line;
        line["time"] = "2026-05-04T09:00:00.123Z";
        line["userProperty"] = p.name;
        line["value"] = p.value;
        expected.push_back(line.dump());
    }
    nlohmann::ordered_json idLine;
    idLine["time"] = "2026-05-04T09:00:00.123Z";
    idLine["userId"] = userId;
    expected.push_back(idLine.dump());

    // Read as raw text, not with ReadLines: parsing would make two spellings of the same
    // character, such as an escape and the plain bytes, look equal.
    std::ifstream in(dir + "/analytics.jsonl");
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);)
        written.push_back(line);
    EXPECT_EQ(written, expected);
    // The error_code overload does not throw on a file system error, so failing to clear the
    // folder cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Bytes that are no UTF-8 (a name cut in the middle of a letter) cannot stop the record: each
// becomes U+FFFD and the line stays JSON.
TEST(LocalAnalyticsFile, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    // EF BF BD is U+FFFD in UTF-8. C3 announces a second byte that never comes, and FF occurs in
    // no UTF-8 text. The replacement is per byte, not per sequence: ED A0 80 gives three of them,
    // and the '!' after it is kept.
    const struct {
        std::string name, written;
    } cases[] = {
        {"cut\xC3", "cut\xEF\xBF\xBD"},
        {"\xFFx", "\xEF\xBF\xBDx"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // an overlong '/'
        {"\xED\xA0\x80!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},  // a lone surrogate
    };
    const std::string dir = TestApp::MakeTempDir();
    {
        LocalAnalytics analytics(dir + "/analytics.jsonl");
        for (const auto& c : cases)
            analytics.LogEvent(c.name, {});
    }
    // The parser rejects invalid UTF-8, so reading the lines at all already shows that no bad byte
    // reached the file.
    const auto lines = ReadLines(dir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].at("name").get<std::string>(), cases[i].written) << i;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(AnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
    Analytics& a = Services::Get().analytics();
    a.SetCollectionEnabled(false);
    a.LogEvent("hidden", {{"level", 1}});
    a.SetUserProperty("user_level", "3");
    a.SetUserId("x");
    // A file that was never created and one that is empty both read as "", so either is accepted.
    std::ifstream probe(FilePath());
    std::string content((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "");
    EXPECT_TRUE(controls_.analytics().events().empty());
    EXPECT_TRUE(controls_.analytics().userProperties().empty());

    // Calls made while collection was off are lost, not held back: after three of them and one new
    // event the file has a single line.
    a.SetCollectionEnabled(true);
    a.LogEvent("seen");
    const auto lines = ReadLines(FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("name"), "seen");
}

TEST(LocalAnalyticsFile, LinesOfEarlierRunsAreKept) {
    const std::string dir = TestApp::MakeTempDir();
    // Both rounds use the same folder. The first app is destroyed at the end of its round, so the
    // second opens a file that an ended run left behind.
    for (const char* name : {"first_run", "second_run"}) {
        TestApp app(TestAppOptions{.dataDir = dir});
        InstallLocalServices(app.engine(), testutil::SettingsFor(app));
        Services::Get().analytics().LogEvent(name);
    }
    const auto lines = ReadLines(dir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("name"), "first_run");
    EXPECT_EQ(lines[1].at("name"), "second_run");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A disk that fills while the game runs: a file-size limit in a forked child stands for it, so a
// write stops part way through a line, as on a full disk.
TEST(LocalAnalyticsFile, LinesWaitForRoomAndTheFileNeverHoldsHalfALine) {
    const std::string dir = TestApp::MakeTempDir();
    const std::string path = dir + "/analytics.jsonl";
    // How many events are logged beyond what the queue can hold, and so how many must be dropped.
    constexpr size_t kOverflow = 3;
    // The size limit applies to a whole process, so only the child gets it and the test runner can
    // go on writing. Expectations that fail in the child would not reach the parent, so the child
    // reports through its exit code.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write over the limit fails instead of ending us
        Log::SetStderrEnabled(false);
        int code = 0;
        {
            TestApp app(TestAppOptions{.dataDir = dir});
            InstallLocalServices(app.engine(), testutil::SettingsFor(app));
            Analytics& analytics = Services::Get().analytics();
            analytics.LogEvent("before");
            app.Step();
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // 30 bytes cannot hold a line: {"time":" and the 24 characters of the stamp already
            // take 33. The hard limit is kept as it was, because without it the soft limit could
            // not be raised again below.
            const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(path) + 30),
                              limit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &full);
            // No frame is stepped in between, so the events pile up numbered from 0. With three
            // too many, 0, 1 and 2 are given up and 3 becomes the oldest one waiting.
            for (size_t i = 0; i < LocalAnalytics::kMaxWaitingLines + kOverflow; ++i)
                analytics.LogEvent("during", {{"n", static_cast<int64_t>(i)}});
            app.Step(LocalAnalytics::kRetryEveryFrames * 2);  // still full: tried and refused
            setrlimit(RLIMIT_FSIZE, &limit);                  // room again
            // A whole retry interval and one frame more, so that a retry falls after the room came
            // back. The waiting lines are then written before "after" is logged.
            app.Step(LocalAnalytics::kRetryEveryFrames + 1);
            analytics.LogEvent("after");
            // The log belongs to the app, so it is searched before the block ends. The two results
            // are separate bits: an exit code of 6 means both messages were absent.
            if (!app.log().ContainsSubstring("Analytics: cannot write " + path)) code |= 2;
            if (!app.log().ContainsSubstring(std::to_string(kOverflow) +
                                             " events were dropped while it could not"))
                code |= 4;
        }
        // Leaves without running the exit handlers or flushing the output buffers copied from the
        // parent, which would otherwise act twice. The app has already been destroyed by the end
        // of the block above.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this has to hold before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no line about the full disk, 4: no dropped count";

    // Every line is whole; the oldest waiting events made room for the newest.
    const auto lines = ReadLines(path);
    // The full queue, plus "before" and "after". The waiting events run from n = kOverflow to
    // kMaxWaitingLines + kOverflow - 1, with no gap at either end.
    ASSERT_EQ(lines.size(), LocalAnalytics::kMaxWaitingLines + 2);
    EXPECT_EQ(lines.front().at("name"), "before");
    EXPECT_EQ(lines[1].at("params").at("n"), kOverflow);
    EXPECT_EQ(lines[lines.size() - 2].at("params").at("n"),
              LocalAnalytics::kMaxWaitingLines + kOverflow - 1);
    EXPECT_EQ(lines.back().at("name"), "after");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A session killed in the middle of a line (or one that ended on a full disk) leaves it torn;
// the next one cuts it off before it writes, so its first line does not join the torn one.
TEST(LocalAnalyticsFile, ATornLastLineIsCutOffBeforeTheNextSessionWrites) {
    // "before" is the file as the last session left it, and "kept" names the lines that must
    // survive. With no newline at all the whole content goes. The 10000 x's put the last newline
    // far from the end, so looking at one block of the tail is not enough. The last row is the
    // control, where nothing may be cut.
    const struct {
        const char* name;
        std::string before;
        std::vector<std::string> kept;
    } cases[] = {
        {"a torn line after whole ones",
         "{\"name\":\"a\"}\n{\"name\":\"b\"}\n{\"time\":\"2026-01-01\",\"name\":\"c\",\"params\":{"
         "\"le",
         {"a", "b"}},
        {"only a torn line", "{\"time\":\"2026", {}},
        {"a torn line longer than one read",
         "{\"name\":\"a\"}\n{\"pad\":\"" + std::string(10000, 'x'),
         {"a"}},
        {"whole lines only", "{\"name\":\"a\"}\n", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TestApp::MakeTempDir();
        // The stream is a temporary, closed at the end of this statement, so the content is in the
        // file before the app opens it.
        std::ofstream(dir + "/analytics.jsonl", std::ios::binary) << c.before;
        {
            TestApp app(TestAppOptions{.dataDir = dir});
            InstallLocalServices(app.engine(), testutil::SettingsFor(app));
            Services::Get().analytics().LogEvent("next_session");
            // The message is expected exactly when the content does not end in a newline; whole
            // lines must not cause it. back() needs every "before" to be non-empty.
            EXPECT_EQ(app.log().ContainsSubstring("Analytics: cut off a torn last line"),
                      c.before.back() != '\n');
        }
        const auto lines = ReadLines(dir + "/analytics.jsonl");
        ASSERT_EQ(lines.size(), c.kept.size() + 1);
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(lines[i].at("name"), c.kept[i]);
        EXPECT_EQ(lines.back().at("name"), "next_session");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

// A replayed run must write the lines its recording wrote: the time is the device clock's,
// shown in UTC.
TEST(LocalAnalyticsFile, LinesAreStampedWithTheDeviceClockInUtc) {
    // The first row also shows that digits past the millisecond are cut, not rounded: .1239999
    // becomes .123. The second moves into the next year (23:30 + 5:00 = 04:30), the third back
    // into February (00:15 - 5:45 = 18:30 the day before).
    const struct {
        const char* device;
        const char* stamp;
    } cases[] = {
        {"2026-05-04T09:00:00.1239999+02:00", "2026-05-04T07:00:00.123Z"},
        {"2026-12-31T23:30:00.0000000-05:00", "2027-01-01T04:30:00.000Z"},
        {"2026-03-01T00:15:59.9990000+05:45", "2026-02-28T18:30:59.999Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        TestApp app;
        LocalServicesSettings settings = testutil::SettingsFor(app);
        const DateTime now = *DateTime::Parse(c.device);
        // Set before the install, which receives the settings. The lambda holds its own copy of
        // the time.
        settings.deviceTime = [now] { return now; };
        InstallLocalServices(app.engine(), settings);
        Services::Get().analytics().LogEvent("tick");
        Services::Get().analytics().SetUserProperty("user_level", "3");
        const auto lines = ReadLines(app.dataDir() + "/analytics.jsonl");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].at("time"), c.stamp);
        EXPECT_EQ(lines[1].at("time"), c.stamp);
    }
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnAnotherThread) {
    // The default status is neither of the two configured below, so a callback that never ran
    // cannot pass for an answer.
    struct Seen {
        DependencyStatus status = DependencyStatus::UnavailableOther;
        std::thread::id thread;
    };
    auto check = [&](DependencyStatus configured) {
        controls_.SetAnalyticsDependencyStatus(configured);
        Seen seen;
        Services::Get().analytics().CheckDependencies([&](DependencyStatus s) {
            seen.status = s;
            seen.thread = std::this_thread::get_id();
        });
        // The callback writes to the local "seen" from the worker thread, so it must have finished
        // before the value is read and goes out of scope.
        controls_.WaitForWorkers();
        return seen;
    };
    const Seen ok = check(DependencyStatus::Available);
    EXPECT_EQ(ok.status, DependencyStatus::Available);
    EXPECT_NE(ok.thread, std::this_thread::get_id());
    EXPECT_EQ(ok.thread, controls_.analytics().workerThreadId());
    EXPECT_EQ(check(DependencyStatus::UnavailableUpdateRequired).status,
              DependencyStatus::UnavailableUpdateRequired);
}

}  // namespace
}  // namespace tw
