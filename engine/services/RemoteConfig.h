#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw {

enum class FetchStatus { Success, Failure, Pending };

// Remote configuration: numbers by key. Defaults answer until fetched values are activated.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    virtual void SetDefaults(const std::map<std::string, double, std::less<>>& defaults) = 0;
    // Fetches the server's values (kept aside until Activate). Values fetched less than
    // cacheExpirationSeconds ago are reused; 0 always fetches. onDone may run on another thread.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchStatus)> onDone) = 0;
    // Makes the last fetched values the active ones; false when there was nothing new.
    virtual bool Activate() = 0;
    // The active value, else the default, else 0. Text that is not a number reads as 0.
    virtual double GetNumber(std::string_view key) const = 0;
    virtual FetchStatus lastFetchStatus() const = 0;
};

}  // namespace tw
