/*
 * Runs HTTP GETs on one worker thread that drives a libcurl multi handle. Get queues a job and
 * wakes the worker; Run takes the queue, Start turns each job into a Transfer, and Finish turns
 * its outcome into a result posted to the main thread. The running transfers are a local of Run,
 * so they need no lock; the mutex covers just the queue and the stop flag.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/core/MainThreadQueue.h"

namespace tw {
namespace {

// libcurl must be set up once per process, before any other thread uses it.
void InitCurlOnce() {
    // Clients constructed at the same time on different threads wait here until the first one has
    // finished the setup.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// libcurl keeps raw pointers to this object and its error buffer, so it lives behind a unique_ptr:
// the vector of active transfers may then grow or shrink without moving it.
struct HttpClient::Transfer {
    Job job;
    CURL* easy = nullptr;
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // Tested before appending, so the body never exceeds the limit. With a limit of 10 and 8
        // bytes held, a chunk of 2 fits and a chunk of 3 is refused whole.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // makes libcurl stop with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

HttpClient::HttpClient(MainThreadQueue& queue, HttpSettings settings)
    : queue_(queue), settings_(std::move(settings)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Started last, because Run uses the multi handle at once.
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Interrupts the worker's poll, which could otherwise delay the join by up to a second. The
    // handle is cleaned up only after the join, as the worker uses it until it returns.
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
    // Joined: the worker no longer touches these, and this runs on the main thread, which owns
    // the request states.
    for (Job& job : unfinished_) {
        job.request->isDone = true;
        job.request->isNetworkError = true;
        job.request->error = "aborted: HTTP client shut down";
    }
}

std::shared_ptr<const HttpRequest> HttpClient::Get(std::string url) {
    return Get(std::move(url), nullptr);
}

std::shared_ptr<const HttpRequest> HttpClient::Get(std::string url, Callback onDone) {
    auto request = std::make_shared<HttpRequest>();
    request->url = std::move(url);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back({request, std::move(onDone)});
    }
    // A wake that comes while the worker is not polling makes its next poll return at once, so a
    // job queued just after the worker took the queue is not left waiting.
    curl_multi_wakeup(multi_);
    return request;
}

void HttpClient::Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<Job> jobs;
        bool stop;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole queue in one swap keeps the lock short; Get never waits for
            // transfers to be set up.
            jobs.swap(incoming_);
            stop = stopping_;
        }
        // Checked before starting anything, so jobs taken in this same round go straight to the
        // unfinished list, beside the running ones.
        if (stop) {
            for (auto& t : active) {
                curl_multi_remove_handle(multi_, t->easy);
                curl_easy_cleanup(t->easy);
                unfinished_.push_back(std::move(t->job));
            }
            for (Job& job : jobs)
                unfinished_.push_back(std::move(job));
            return;
        }
        for (Job& job : jobs)
            Start(std::move(job), active);

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message belongs to the multi handle and is invalid once the easy handle is
            // removed, so what is needed from it is copied first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            // Moved out before the erase so that the buffers outlive Finish, which still reads the
            // status from the easy handle; that is why the handle is freed last.
            std::unique_ptr<Transfer> done = std::move(*it);
            active.erase(it);
            curl_multi_remove_handle(multi_, easy);
            Finish(*done, code);
            curl_easy_cleanup(easy);
        }
        // Sleeps until a socket is ready, a transfer's timer is due, or Get/the destructor wakes
        // it.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void HttpClient::Start(Job job, std::vector<std::unique_ptr<Transfer>>& active) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->maxBody = settings_.maxBodyBytes;
    CURL* e = curl_easy_init();
    if (!e) {
        HttpRequest failed;
        failed.url = t->job.request->url;
        failed.isDone = true;
        failed.isNetworkError = true;
        failed.error = "out of memory for a transfer";
        // Even this early failure goes through the queue, since request states are written on the
        // main thread only. The whole state is replaced, hence the URL copied into it above.
        queue_.Post([request = t->job.request, callback = std::move(t->job.callback), failed] {
            *request = failed;
            if (callback) callback(*request);
        });
        return;
    }
    t->easy = e;
    const std::string& url = t->job.request->url;
    const bool secure = url.rfind("https://", 0) == 0;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Signals would disturb the rest of the program; time-outs work without them.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may upgrade to TLS but never leave it.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // The option call is variadic and reads a long here, so the int settings are widened
    // explicitly.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(settings_.lowSpeedBytesPerSecond));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.lowSpeedSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeoutMs));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caBundlePem.empty()) {
        // The settings outlive every transfer, so libcurl may read the text where it is.
        curl_blob blob{const_cast<char*>(settings_.caBundlePem.data()),
                       settings_.caBundlePem.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    } else if (!settings_.caBundlePath.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caBundlePath.c_str());
    }
    curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_multi_add_handle(multi_, e);
    active.push_back(std::move(t));
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpRequest result;
    result.url = t.job.request->url;
    long status = 0;
    // Asked for even after a failure: a body that grows too large after a 200 gives a network
    // error with statusCode 200.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    result.statusCode = status;
    if (curlCode != CURLE_OK) {
        result.isNetworkError = true;
        // A refused chunk reaches us as a plain write error, so the flag is tested first to name
        // the real cause. The error buffer comes next, being more specific than the general text
        // for the code.
        if (t.tooLarge) {
            result.error = "response body larger than " + std::to_string(t.maxBody) + " bytes";
        } else if (t.errorBuffer[0] != '\0') {
            result.error = t.errorBuffer;
        } else {
            result.error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
    } else if (status >= 400) {
        // libcurl counts a 404 as a completed transfer, so HTTP errors are told apart here by
        // status.
        result.isHttpError = true;
        result.error = "HTTP error " + std::to_string(status);
        result.body = std::move(t.body);
    } else if (status == 0) {
        result.isNetworkError = true;
        result.error = "no HTTP response";
    } else {
        result.body = std::move(t.body);
    }
    result.isDone = true;
    // The lambda owns all it needs, because Run destroys the Transfer right after Finish; the
    // shared pointer keeps the state alive even if the caller dropped it.
    queue_.Post([request = t.job.request, callback = std::move(t.job.callback),
                 result = std::move(result)]() mutable {
        *request = std::move(result);
        // Called after the state is filled in, so the callback sees isDone set.
        if (callback) callback(*request);
    });
}

}  // namespace tw
