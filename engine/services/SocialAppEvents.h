#pragma once
#include <functional>
#include <optional>
#include <string_view>

namespace tw {

// A social network's app-events service: app activations and named events with an optional value
// to sum.
class SocialAppEvents {
public:
    virtual ~SocialAppEvents() = default;

    virtual bool IsInitialized() const = 0;
    // onInitialized runs on the main thread once the service is ready (at once on a later frame
    // when it already is).
    virtual void Initialize(std::function<void()> onInitialized = {}) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<double> valueToSum = {}) = 0;
};

}  // namespace tw
