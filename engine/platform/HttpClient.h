#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpRequest.h"

typedef void CURLM;

namespace tw {

class MainThreadQueue;

struct HttpSettings {
    int connectTimeoutMs = 10'000;
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds is abandoned, so a stalled
    // server fails in seconds rather than after libcurl's default of minutes.
    int lowSpeedBytesPerSecond = 1;
    int lowSpeedSeconds = 15;
    // Limit for the whole request; 0 means none.
    int totalTimeoutMs = 60'000;
    // Certificates that TLS peers are verified against. Empty: libcurl's built-in default (the
    // system bundle on desktop).
    std::string caBundlePath;
    // The same, as PEM text in memory; it wins over the path. Android has no CA file libcurl can
    // read, so the game ships a bundle among its assets and hands its text over here.
    std::string caBundlePem;
    // A longer body is refused as a network error rather than filling memory.
    size_t maxBodyBytes = 16u << 20;
    std::string userAgent = "Tumbleweld";
};

// HTTP GET on one worker thread that owns every transfer. Results are posted to the main-thread
// queue and delivered when the frame loop drains it: the request state is filled in there and
// then the callback, if any, runs. TLS peers and host names are always verified.
//
// The queue must outlive the client. Destroying the client aborts unfinished transfers: their
// state is marked done with a network error and their callbacks are not called. Results already
// posted still run their callbacks, so a callback that uses its owner checks that it lives.
class HttpClient {
public:
    using Callback = std::function<void(const HttpRequest&)>;

    explicit HttpClient(MainThreadQueue& queue, HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // For routines: co_await WaitUntil([r] { return r->isDone; }).
    std::shared_ptr<const HttpRequest> Get(std::string url);
    std::shared_ptr<const HttpRequest> Get(std::string url, Callback onDone);

    const HttpSettings& Settings() const { return settings_; }

private:
    struct Job {
        std::shared_ptr<HttpRequest> request;
        Callback callback;
    };
    struct Transfer;

    void Run();
    void Start(Job job, std::vector<std::unique_ptr<Transfer>>& active);
    void Finish(Transfer& transfer, int curlCode);

    MainThreadQueue& queue_;
    const HttpSettings settings_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Job> incoming_;    // guarded by mutex_
    std::vector<Job> unfinished_;  // written by the worker as it stops, read after the join
    bool stopping_ = false;        // guarded by mutex_
    std::thread worker_;
};

}  // namespace tw
