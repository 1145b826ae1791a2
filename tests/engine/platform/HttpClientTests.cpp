/*
 * Runs HttpClient against a local server and checks what callers see on success, HTTP errors,
 * network errors, time-outs and shutdown. The client does its transfers on a worker and posts
 * results to a MainThreadQueue. Callbacks run and request states change when the test's thread
 * drains that queue, so a test has to keep draining while it waits. The fixture owns the queue and
 * the server, and each test creates its own client on top of them. The exception to draining is
 * destroying a client, which finishes its open requests directly.
 */
#include "engine/testing/LocalHttpServer.h"
//
#include "engine/platform/HttpClient.h"
#include "engine/testing/NetworkTestUtil.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// Settings short enough that failing tests fail fast.
HttpSettings FastSettings() {
    HttpSettings s;
    s.connectTimeoutMs = 2000;
    // In seconds, while the limits around it are in milliseconds.
    s.lowSpeedSeconds = 5;
    s.totalTimeoutMs = 5000;
    return s;
}

// A listening socket on 127.0.0.1 that never accepts: connections complete in the kernel and the
// request is sent, but no answer ever comes.
class StalledServer {
public:
    // ListenOnLoopback reports the port it got through port_, which Url then puts into the
    // address.
    StalledServer() { fd_ = ListenOnLoopback(port_); }
    ~StalledServer() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/table.json"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

using tw::ClosedPort;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.routes.Get("/Tumbleweld/hero.json",
                           [](const httplib::Request&, httplib::Response& res) {
                               res.set_content(R"([{"id":0,"name":"Stick"}])", "application/json");
                           });
        server_.routes.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("n=" + req.get_param_value("n"), "text/plain");
        });
        server_.routes.Get(
            R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                // The path itself names the status to answer with, so /status/404 returns 404.
                res.status = std::stoi(req.matches[1]);
                // A 204 carries no body: bytes after it would be read as the next response on the
                // reused connection.
                if (res.status != 204)
                    res.set_content("status body " + std::string(req.matches[1]), "text/plain");
            });
        server_.routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Twice the limit that the oversized body test sets.
            res.set_content(std::string(200'000, 'b'), "text/plain");
        });
        server_.routes.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/Tumbleweld/hero.json");
        });
        // Started only after the routes are in place. A fatal failure in SetUp also keeps the test
        // body from running, so no test talks to a server that is down.
        ASSERT_TRUE(server_.Start());
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Runs the main thread's side of the frame loop until done holds, or gives up after a bound
    // that only a broken client reaches.
    bool DrainUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Callbacks run in here on the calling thread. Without this call isDone would not
            // change and the loop would run until its deadline.
            queue_.Drain();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Clients are given this queue and post to it from their worker. They are locals of the test
    // bodies, so they are destroyed before the fixture and its queue.
    MainThreadQueue queue_;
    tw::testing::LocalHttpServer server_;
};

TEST_F(HttpClientTest, SuccessIsDeliveredOnTheMainThreadWhenTheQueueIsDrained) {
    HttpClient client(queue_, FastSettings());
    int calls = 0;
    std::thread::id calledOn;
    HttpRequest seen;
    auto request = client.Get(Url("/Tumbleweld/hero.json"), [&](const HttpRequest& r) {
        ++calls;
        calledOn = std::this_thread::get_id();
        // Copies the request, so what the callback saw can be compared later with the state held
        // outside.
        seen = r;
    });
    // Wait for the worker to post the result, without draining.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Only looks at the queue. Draining here would run the callback and spoil the check that
    // nothing happens before the drain.
    while (queue_.Empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(queue_.Empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->isDone);  // the state too changes only on the main thread

    // Drain returns how many entries it ran, so this also shows that one request posts exactly
    // one.
    EXPECT_EQ(queue_.Drain(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(seen.isDone);
    EXPECT_FALSE(seen.isNetworkError);
    EXPECT_FALSE(seen.isHttpError);
    EXPECT_EQ(seen.statusCode, 200);
    EXPECT_EQ(seen.body, R"([{"id":0,"name":"Stick"}])");
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(seen.url, Url("/Tumbleweld/hero.json"));
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->body, seen.body);
}

// The shape a routine uses: hold the state and wait until it is done.
TEST_F(HttpClientTest, AwaitedRequestsCompleteWithTheirOwnBodies) {
    HttpClient client(queue_, FastSettings());
    std::vector<std::shared_ptr<const HttpRequest>> requests;
    // All nine are started before any is waited for, so their transfers may overlap. Each asks for
    // its own number, and a mixed-up answer would show in the body.
    for (int i = 0; i < 9; ++i)
        requests.push_back(client.Get(Url("/echo?n=" + std::to_string(i))));
    ASSERT_TRUE(DrainUntil([&] {
        for (const auto& r : requests) {
            if (!r->isDone) return false;
        }
        return true;
    }));
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(requests[i]->isNetworkError) << requests[i]->error;
        EXPECT_EQ(requests[i]->body, "n=" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, StatusesFrom400AreHttpErrors) {
    struct Case {
        int status;
        bool httpError;
    };
    // 399 and 400 sit on either side of the limit. 204 is there as a success without a body.
    const Case cases[] = {{204, false}, {399, false}, {400, true},
                          {404, true},  {500, true},  {503, true}};
    HttpClient client(queue_, FastSettings());
    for (const Case& c : cases) {
        auto r = client.Get(Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(DrainUntil([&] { return r->isDone; })) << c.status;
        EXPECT_EQ(r->statusCode, c.status);
        EXPECT_EQ(r->isHttpError, c.httpError) << c.status;
        EXPECT_FALSE(r->isNetworkError) << c.status << " " << r->error;
        // An HTTP error also fills in the error text, while a status below 400 leaves it empty.
        EXPECT_EQ(r->error.empty(), !c.httpError) << c.status;
        if (c.status != 204) {
            EXPECT_EQ(r->body, "status body " + std::to_string(c.status));
        }
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    HttpClient client(queue_, FastSettings());
    auto r = client.Get(Url("/moved"));
    ASSERT_TRUE(DrainUntil([&] { return r->isDone; }));
    // The status is that of the final answer, not of the redirect.
    EXPECT_EQ(r->statusCode, 200);
    EXPECT_EQ(r->body, R"([{"id":0,"name":"Stick"}])");
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
    HttpClient client(queue_, FastSettings());
    bool called = false;
    auto r =
        client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/Tumbleweld/hero.json",
                   [&](const HttpRequest&) { called = true; });
    ASSERT_TRUE(DrainUntil([&] { return r->isDone; }));
    // The callback runs for failures too, so callers need no second way to learn of them.
    EXPECT_TRUE(called);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    // No response arrived, so there is no status. Callers have to look at isNetworkError before
    // they read anything into the code.
    EXPECT_EQ(r->statusCode, 0);
    EXPECT_FALSE(r->error.empty());
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, OversizedBodyIsRefused) {
    HttpSettings settings = FastSettings();
    settings.maxBodyBytes = 100'000;
    HttpClient client(queue_, settings);
    auto r = client.Get(Url("/big"));
    ASSERT_TRUE(DrainUntil([&] { return r->isDone; }));
    EXPECT_TRUE(r->isNetworkError);
    // What had arrived before the limit was reached is not handed out.
    EXPECT_TRUE(r->body.empty());
    EXPECT_NE(r->error.find("larger than 100000"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, UnsupportedSchemesAreRefused) {
    HttpClient client(queue_, FastSettings());
    // Names a local file, so the empty body below shows that none of its content got through.
    auto r = client.Get("file:///etc/hostname");
    ASSERT_TRUE(DrainUntil([&] { return r->isDone; }));
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_TRUE(r->body.empty());
}

// A server that accepts and then says nothing: both limits end the wait, each on its own.
TEST_F(HttpClientTest, StalledServerHitsTheTimeOuts) {
    struct Case {
        const char* name;
        int lowSpeedSeconds;
        int totalTimeoutMs;
    };
    // A total of 0 means no total limit, which leaves the first row to the 1 second of low speed.
    // In the second, 300 ms end the wait long before the 30 seconds, which DrainUntil would not
    // sit out anyway.
    const Case cases[] = {{"low speed", 1, 0}, {"total", 30, 300}};
    StalledServer stalled;
    for (const Case& c : cases) {
        HttpSettings settings = FastSettings();
        settings.lowSpeedSeconds = c.lowSpeedSeconds;
        settings.totalTimeoutMs = c.totalTimeoutMs;
        // A new client for each row, since settings are handed over at construction.
        HttpClient client(queue_, settings);
        auto r = client.Get(stalled.Url());
        ASSERT_TRUE(DrainUntil([&] { return r->isDone; })) << c.name;
        EXPECT_TRUE(r->isNetworkError) << c.name;
        EXPECT_EQ(r->statusCode, 0) << c.name;
        EXPECT_FALSE(r->error.empty()) << c.name;
    }
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsUnfinishedTransfers) {
    StalledServer stalled;
    bool called = false;
    std::shared_ptr<const HttpRequest> r;
    std::shared_ptr<const HttpRequest> done;
    {
        HttpSettings settings = FastSettings();
        // With 60 seconds of low speed and no total limit, neither time-out can end the transfer
        // during the test. Only the destructor is left to do it.
        settings.lowSpeedSeconds = 60;
        settings.totalTimeoutMs = 0;
        HttpClient client(queue_, settings);
        // Finished before the client goes, to check at the end that destruction leaves completed
        // results alone.
        done = client.Get(Url("/echo?n=1"));
        ASSERT_TRUE(DrainUntil([&] { return done->isDone; }));
        r = client.Get(stalled.Url(), [&](const HttpRequest&) { called = true; });
        std::this_thread::sleep_for(20ms);  // let the transfer start; not needed for correctness
    }
    // Nothing has drained the queue since the client was destroyed, so the destructor itself must
    // have completed the state. A routine waiting on isDone is thereby released.
    EXPECT_TRUE(r->isDone);
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_NE(r->error.find("aborted"), std::string::npos);
    // Runs whatever the client may have left behind. An aborted request must not call back, as the
    // objects its callback refers to may be gone by then.
    queue_.Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(done->body, "n=1");
}

}  // namespace
}  // namespace tw
