/*
 * Fetches a JSON object of values from a URL or a file and holds the result back until Activate
 * makes it current. Fetch picks the source, the worker thread reads or parses it, and Complete
 * stores the outcome in fetched_ and reports it. GetNumber reads the activated values first and
 * the defaults second. mutex_ guards what both threads touch, while http_ belongs to the main
 * thread.
 */
#include "engine/services/local/LocalRemoteConfig.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TextFile.h"

namespace tw {
namespace {

bool IsUrl(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// Text that is a whole number reads as it; anything else reads as 0, as the phone service does.
double ToNumber(const std::string& text) {
    // Switches are stored as the text "true" or "false" by ParseValues, so they are read here as 1
    // and 0.
    if (text.empty()) return 0;
    if (text == "true") return 1;
    if (text == "false") return 0;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be used up and in range: "2.5" gives 2.5, but "12abc" stops early and
    // gives 0.
    if (errno != 0 || end != text.c_str() + text.size()) return 0;
    return v;
}

std::string FormatNumber(double v) {
    nlohmann::json j = v;
    return j.dump();
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::string source, MainThreadQueue& queue)
    : source_(std::move(source)), queue_(queue) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    // Transfers still running are dropped with the client, answers already queued find life_
    // gone, and what the worker still finishes is not reported: no fetch completes any more.
    {
        // The order matters: closing_ silences answers not yet reported, dropping the client stops
        // new work from being posted, and only then is the worker waited for. The lock is released
        // first because Complete needs it.
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    http_.reset();
    worker_.WaitIdle();
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, double, std::less<>>& defaults) {
    std::lock_guard lock(mutex_);
    // Replaces the whole set; defaults from an earlier call are not merged in.
    defaults_ = defaults;
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ParseValues(const std::string& text,
                                                                        std::string& error) {
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        // Both forms are accepted: {"entries":{"a":1}} and {"a":1} each give a = "1".
        if (j.is_object() && j.contains("entries")) j = j.at("entries");
        if (!j.is_object()) {
            error = "not a JSON object of values";
            return std::nullopt;
        }
        Values values;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& v = it.value();
            if (v.is_string())
                values[it.key()] = v.get<std::string>();
            else if (v.is_number() || v.is_boolean())
                values[it.key()] = v.dump();
            else {
                // One value of another kind, such as null or a list, rejects the whole document,
                // so a fetch is taken entirely or not at all.
                error = "the value of \"" + it.key() + "\" is not a number, text or switch";
                return std::nullopt;
            }
        }
        return values;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void LocalRemoteConfig::Fetch(double cacheExpirationSeconds,
                              std::function<void(FetchStatus)> onDone) {
    const double now = Time::unscaledTime();
    std::string source;
    {
        std::lock_guard lock(mutex_);
        // Counts each call, including those answered from the cache or refused.
        ++fetchCount_;
        // The age is measured from the start of the last fetch. With an expiration of 3600 and a
        // fetch begun at 100, a call at 3699 is answered from the cache and one at 3700 fetches
        // again. Zero forces a fetch, as does a last fetch that failed or is still running.
        if (cacheExpirationSeconds > 0 && everFetched_ && status_ == FetchStatus::Success &&
            now - lastFetchTime_ < cacheExpirationSeconds) {
            if (onDone) worker_.Post([onDone] { onDone(FetchStatus::Success); });
            return;
        }
        status_ = FetchStatus::Pending;
        if (fetchFails_) {
            worker_.Post([this, onDone] { Complete(std::nullopt, "fetch refused", onDone); });
            return;
        }
        source = source_;
        lastFetchTime_ = now;
    }
    if (source.empty()) {
        // Without a source the fetch succeeds with no values of its own, so only those from
        // SetServerValue come through.
        worker_.Post([this, onDone] { Complete(Values{}, {}, onDone); });
    } else if (IsUrl(source)) {
        if (!http_) http_ = std::make_unique<HttpClient>(queue_);
        // Runs on the main thread, where this service is destroyed: the guard's answer holds.
        http_->Get(source, life_.Guard([this, onDone](const HttpRequest& r) {
            if (r.isNetworkError || r.isHttpError) {
                const std::string error =
                    r.isHttpError ? "HTTP " + std::to_string(r.statusCode) : r.error;
                worker_.Post([this, onDone, error] { Complete(std::nullopt, error, onDone); });
                return;
            }
            // Parsing is handed to the worker to keep a large body off the main thread. The
            // captured this stays valid there, because the destructor waits for the worker.
            worker_.Post([this, onDone, body = r.body] {
                std::string error;
                auto values = ParseValues(body, error);
                Complete(std::move(values), error, onDone);
            });
        }));
    } else {
        worker_.Post([this, onDone, source] {
            std::string text;
            if (!ReadTextFile(source, text)) {
                Complete(std::nullopt, "cannot read " + source, onDone);
                return;
            }
            std::string error;
            auto values = ParseValues(text, error);
            Complete(std::move(values), error, onDone);
        });
    }
}

// On the worker thread.
void LocalRemoteConfig::Complete(std::optional<Values> values, const std::string& error,
                                 std::function<void(FetchStatus)> onDone) {
    FetchStatus status;
    {
        std::lock_guard lock(mutex_);
        if (values) {
            // Values from SetServerValue replace fetched ones or are added to them, whatever the
            // source holds.
            for (const auto& [k, v] : overrides_)
                (*values)[k] = v;
            fetched_ = std::move(values);
            status_ = FetchStatus::Success;
            everFetched_ = true;
        } else {
            // A failure leaves fetched_ alone, so an earlier result not yet activated can still be
            // activated.
            status_ = FetchStatus::Failure;
        }
        status = status_;
        if (closing_) return;
    }
    if (status == FetchStatus::Failure)
        Log::Warning("Remote config: fetch failed (" + error + "); keeping the current values");
    // Called without the lock, so the callback may itself call Activate or GetNumber.
    if (onDone) onDone(status);
}

bool LocalRemoteConfig::Activate() {
    std::lock_guard lock(mutex_);
    if (!fetched_) return false;
    // Compared before the move empties the new values. They are then used up, so a second call
    // returns false until another fetch succeeds.
    const bool changed = *fetched_ != active_;
    active_ = std::move(*fetched_);
    fetched_.reset();
    return changed;
}

double LocalRemoteConfig::GetNumber(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // A fetched value wins even when its text is not a number: it then reads as 0, not as the
    // default.
    if (auto it = active_.find(key); it != active_.end()) return ToNumber(it->second);
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

FetchStatus LocalRemoteConfig::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void LocalRemoteConfig::SetServerValue(const std::string& key, double value) {
    std::lock_guard lock(mutex_);
    // Takes effect with the next fetch that succeeds and is activated, and stays for the later
    // ones.
    overrides_[key] = FormatNumber(value);
}

void LocalRemoteConfig::SetFetchFails(bool fails) {
    std::lock_guard lock(mutex_);
    fetchFails_ = fails;
}

int LocalRemoteConfig::fetchCount() const {
    std::lock_guard lock(mutex_);
    return fetchCount_;
}

bool LocalRemoteConfig::closing() const {
    std::lock_guard lock(mutex_);
    return closing_;
}

}  // namespace tw
