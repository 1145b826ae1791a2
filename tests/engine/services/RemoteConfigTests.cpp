/*
 * Checks how remote configuration values travel from a source, which may be a JSON file, a URL on
 * a local HTTP server or nothing, to the game. Fetch obtains them on a worker thread and reports a
 * status there; only Activate makes them answer GetNumber, with the defaults standing in for
 * values not given. A URL's answer also passes through the main-thread queue, so frames must run
 * while a test waits for it. The last two tests replace the config with answers outstanding and
 * check that those still waiting are never reported.
 */
#include "engine/testing/LocalHttpServer.h"
//
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalRemoteConfig.h"
#include "engine/testing/NetworkTestUtil.h"
#include "engine/testing/ServiceControls.h"

namespace tw {
namespace {

using tw::ClosedPort;

// What one fetch reported; written on the service's worker thread.
struct FetchResult {
    // Set last by the callback and read first by the test: once it is seen as true, the plain
    // fields below are complete and can be read without a lock.
    std::atomic<bool> done{false};
    FetchStatus status = FetchStatus::Pending;
    std::thread::id thread;
};

// Each test gets its own app and running server, then calls Install with the source it wants.
// Install may be called again within a test; it puts in new services each time.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Here the values are strings inside "entries", while the files written by the tests hold
        // a plain object; both forms must be read, and "2.5" must come out as the number 2.5.
        server_.routes.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"entries": {"ShowOpenAds": "0", "Other": "2.5"}})",
                            "application/json");
        });
        server_.routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // The request itself succeeds, so the failure has to come from reading the body.
        server_.routes.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>", "text/html");
        });
        // One request per connection: the game's client may keep its connection open until the
        // app ends, and the server would wait for it when stopping.
        server_.routes.set_keep_alive_max_count(1);
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server_.Start());
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

    void Install(const std::string& source) {
        auto settings = testutil::SettingsFor(app_);
        settings.remoteConfigSource = source;
        InstallLocalServices(app_.engine(), settings);
        // Defaults belong to the config just installed, so they are set after it. The value 1
        // differs from the 0 that the sources give, which tells a default from a fetched value.
        config().SetDefaults({{"ShowOpenAds", 1}});
    }
    // Looked up on every call, so after a replacement it gives the new config; a reference kept
    // from before would dangle.
    RemoteConfig& config() { return Services::Get().remoteConfig(); }

    // Starts a fetch and runs frames until it reports (a URL is answered through the frame loop).
    void FetchAndWait(FetchResult& r) {
        // Expiration 0 always goes to the source. The callback holds r by reference, so r must
        // live until the fetch has reported.
        config().Fetch(0, [&r](FetchStatus s) {
            r.status = s;
            r.thread = std::this_thread::get_id();
            r.done = true;
        });
        // A failure here returns only from this helper; the calling test goes on and its own
        // checks then fail too.
        ASSERT_TRUE(app_.RunUntil(
            [&] {
                // Frames can run far faster than real time, so each check gives the worker and the
                // server a millisecond to get on.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return r.done.load();
            },
            5000));
    }

    // Members are destroyed in reverse order, so the server stops while the app and its HTTP
    // client still exist; a connection held open would then delay the stop.
    TestApp app_;
    tw::testing::LocalHttpServer server_;
};

TEST_F(RemoteConfigTest, FileValuesAnswerOnlyAfterActivation) {
    const std::string path = app_.dataDir() + "/remote.json";
    testutil::WriteFile(path, R"({"ShowOpenAds": 0, "Speed": 1.75, "Label": "x"})");
    Install(path);
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 1);
    FetchResult r;
    FetchAndWait(r);
    EXPECT_EQ(r.status, FetchStatus::Success);
    EXPECT_NE(r.thread, std::this_thread::get_id());
    EXPECT_EQ(config().lastFetchStatus(), FetchStatus::Success);
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 1);  // fetched, not active yet
    EXPECT_TRUE(config().Activate());
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 0);
    EXPECT_EQ(config().GetNumber("Speed"), 1.75);
    EXPECT_EQ(config().GetNumber("Label"), 0);    // text that is no number
    EXPECT_EQ(config().GetNumber("Missing"), 0);  // no value, no default
    EXPECT_FALSE(config().Activate());            // nothing new
}

TEST_F(RemoteConfigTest, UrlIsFetchedThroughTheHttpClient) {
    Install(Url("/config.json"));
    FetchResult r;
    FetchAndWait(r);
    EXPECT_EQ(r.status, FetchStatus::Success);
    // Though the response comes through the frame loop, the callback still runs off the main
    // thread.
    EXPECT_NE(r.thread, std::this_thread::get_id());
    config().Activate();
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 0);
    EXPECT_EQ(config().GetNumber("Other"), 2.5);
}

TEST_F(RemoteConfigTest, FailedFetchesKeepTheDefaults) {
    const std::string bad = app_.dataDir() + "/bad.json";
    // Cut short, this is not JSON at all; the list below parses but is not an object. Both must
    // count as failures.
    testutil::WriteFile(bad, "[1, 2");
    const std::string list = app_.dataDir() + "/list.json";
    testutil::WriteFile(list, "[1, 2]");
    const std::string sources[] = {
        app_.dataDir() + "/missing.json",
        bad,
        list,
        Url("/broken"),
        Url("/garbage"),
        "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config.json",
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source);
        // A new config for each source, so neither a status nor a value carries over from the
        // previous round.
        Install(source);
        FetchResult r;
        FetchAndWait(r);
        EXPECT_EQ(r.status, FetchStatus::Failure);
        EXPECT_EQ(config().lastFetchStatus(), FetchStatus::Failure);
        EXPECT_FALSE(config().Activate());
        EXPECT_EQ(config().GetNumber("ShowOpenAds"), 1);
    }
}

TEST_F(RemoteConfigTest, ControlsSetServerValuesAndFailures) {
    Install("");  // no source: the server has no values
    ServiceControls controls(app_.engine());
    FetchResult first;
    FetchAndWait(first);
    EXPECT_EQ(first.status, FetchStatus::Success);
    config().Activate();
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 1);

    // This changes only what the server would answer; the game sees it after the next fetch and
    // activation.
    controls.SetRemoteConfigValue("ShowOpenAds", 0);
    FetchResult second;
    FetchAndWait(second);
    config().Activate();
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 0);

    // The new value is set along with the failure on purpose: if a failed fetch let it through,
    // the last check would read 3 instead of 0.
    controls.SetRemoteConfigValue("ShowOpenAds", 3);
    controls.SetRemoteConfigFetchFails(true);
    FetchResult third;
    FetchAndWait(third);
    EXPECT_EQ(third.status, FetchStatus::Failure);
    EXPECT_FALSE(config().Activate());
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 0);  // the last activated value stays
}

TEST_F(RemoteConfigTest, RecentValuesAreReusedWithinTheCacheExpiration) {
    const std::string path = app_.dataDir() + "/remote.json";
    testutil::WriteFile(path, R"({"ShowOpenAds": 0})");
    Install(path);
    FetchResult r;
    FetchAndWait(r);
    config().Activate();
    // From here the file says 5 while the active value is 0, so the number read shows whether the
    // cache or the file answered.
    testutil::WriteFile(path, R"({"ShowOpenAds": 5})");
    std::atomic<bool> done{false};
    config().Fetch(3600, [&](FetchStatus) { done = true; });
    // A file source or the cache answers without frames, so waiting for the workers is enough for
    // the callback to have run.
    ServiceControls(app_.engine()).WaitForWorkers();
    ASSERT_TRUE(done);
    EXPECT_FALSE(config().Activate());  // served from the cache
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 0);
    FetchResult fresh;
    FetchAndWait(fresh);  // expiration 0 goes to the source
    config().Activate();
    EXPECT_EQ(config().GetNumber("ShowOpenAds"), 5);
}

TEST_F(RemoteConfigTest, AReplacedConfigsAnswerWaitingInTheQueueIsDropped) {
    // The server's answer has reached the main-thread queue when the config is replaced, by
    // installing a config alone or the whole set of local services again.
    const std::vector<std::pair<const char*, std::function<void()>>> replacements = {
        {"SetRemoteConfig",
         [&] {
             // An empty source, and no fetch is made on the new config, so its status must still
             // be Pending at the end.
             Services::Get().SetRemoteConfig(
                 std::make_unique<LocalRemoteConfig>("", app_.engine().mainThread()));
         }},
        {"InstallLocalServices",
         [&] { InstallLocalServices(app_.engine(), testutil::SettingsFor(app_)); }},
    };
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        Install(Url("/config.json"));
        std::atomic<bool> answered{false};
        config().Fetch(0, [&answered](FetchStatus) { answered = true; });
        MainThreadQueue& queue = app_.engine().mainThread();
        // No frame is stepped here, so the answer stays in the queue once it arrives. The wait is
        // at least 5000 times 1 ms, about five seconds, before giving up.
        for (int i = 0; i < 5000 && queue.Empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(queue.Empty()) << "the answer never arrived";
        replace();
        app_.Step(3);  // the waiting answer runs against nothing
        // Gives a callback handed to a worker time to run, so that the check on answered cannot
        // pass merely by being early.
        ServiceControls(app_.engine()).WaitForWorkers();
        app_.Step();
        EXPECT_FALSE(answered) << "a config that is gone answers no more";
        EXPECT_EQ(config().lastFetchStatus(), FetchStatus::Pending)
            << "the new config never fetched";
    }
}

TEST_F(RemoteConfigTest, FetchesTheWorkerFinishesAfterTheConfigIsReplacedAreNotReported) {
    const std::string path = app_.dataDir() + "/remote.json";
    testutil::WriteFile(path, R"({"ShowOpenAds": 0})");
    Install(path);
    // The first answer holds the service's thread until the replacement has begun (the old
    // config, destroyed, waits for that thread meanwhile, so it is there to be asked), and the
    // second fetch is still queued behind it.
    auto* old = dynamic_cast<LocalRemoteConfig*>(&config());
    // The plain RemoteConfig reference is not enough here, as closing() is asked of the local
    // class.
    ASSERT_NE(old, nullptr);
    std::atomic<bool> holding{false}, released{false}, second{false};
    config().Fetch(0, [old, &holding, &released](FetchStatus) {
        holding = true;
        // The limit keeps a config that never starts closing from hanging the test.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!old->closing() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Tells the two ways out of the loop apart: true if closing ended it, false if the twenty
        // seconds ran out.
        released = old->closing();
    });
    config().Fetch(0, [&](FetchStatus) { second = true; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The replacement must not start before the first callback is running; otherwise that fetch
    // could be dropped as well and nothing would hold the thread.
    while (!holding && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(holding) << "the first answer never came";
    // The old config is destroyed inside this call, which waits for its thread, so the flags
    // checked below have their final values.
    Services::Get().SetRemoteConfig(
        std::make_unique<LocalRemoteConfig>("", app_.engine().mainThread()));
    EXPECT_TRUE(released) << "the first answer was let go only once the config was closing";
    EXPECT_FALSE(second) << "a config that is gone answers no more";
}

}  // namespace
}  // namespace tw
