#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceHooks.h"
#include "engine/services/local/CallbackThread.h"

namespace tw {

class HttpClient;
class MainThreadQueue;

// Remote configuration served from a local JSON file or a URL (fetched through HttpClient). The
// source holds one object of values, {"ShowOpenAds": 0}, or the same object under "entries".
// With no source the server simply has no values. The fetch's callback runs on this service's
// worker thread, as the phone service's does. Fetches unfinished when the service is destroyed
// (replaced) never complete: their callbacks do not run.
class LocalRemoteConfig final : public RemoteConfig, public ServiceHooks {
public:
    // `queue` receives HttpClient results (the engine's main-thread queue); it must outlive this.
    LocalRemoteConfig(std::string source, MainThreadQueue& queue);
    ~LocalRemoteConfig() override;

    void SetDefaults(const std::map<std::string, double, std::less<>>& defaults) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchStatus)> onDone) override;
    bool Activate() override;
    double GetNumber(std::string_view key) const override;
    FetchStatus lastFetchStatus() const override;
    // A fetch answered from a file (or refused) in the last frame reaches the game in this
    // frame's main-thread work, however the threads were scheduled.
    void BeginFrame() override { worker_.WaitIdle(); }

    // --- Driving it (tests) ---
    // A value the server returns on every later fetch, over what the source says.
    void SetServerValue(const std::string& key, double value);
    // Every later fetch fails (true) or goes to the source again (false).
    void SetFetchFails(bool fails);
    void WaitForCallbacks() { worker_.WaitIdle(); }
    std::thread::id workerThreadId() const { return worker_.id(); }
    int fetchCount() const;
    // True once the service is being destroyed: what its worker finishes from then on is not
    // reported.
    bool closing() const;

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    // Parses the source's text; nullopt when it is not a values object.
    static std::optional<Values> ParseValues(const std::string& text, std::string& error);
    void Complete(std::optional<Values> values, const std::string& error,
                  std::function<void(FetchStatus)> onDone);

    std::string source_;
    MainThreadQueue& queue_;
    std::unique_ptr<HttpClient> http_;
    mutable std::mutex mutex_;
    std::map<std::string, double, std::less<>> defaults_;
    Values active_;
    std::optional<Values> fetched_;  // fetched and not yet activated
    Values overrides_;
    bool fetchFails_ = false;
    FetchStatus status_ = FetchStatus::Pending;
    bool everFetched_ = false;
    double lastFetchTime_ = 0;
    int fetchCount_ = 0;
    bool closing_ = false;  // destroyed: what the worker still finishes is not reported
    // HTTP answers wait in the main-thread queue and may find this service gone.
    LifeToken life_;
    CallbackThread worker_;  // last: its jobs use the members above
};

}  // namespace tw
