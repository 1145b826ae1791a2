#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct AnalyticsParameter {
    std::string name;
    int64_t value = 0;
};

// Result of the check that the analytics service's parts are present and usable on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The standard user property naming how the player signed up.
inline constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

// Analytics: named events with integer parameters, user properties and a collection switch.
// While collection is off nothing is recorded.
class Analytics {
public:
    virtual ~Analytics() = default;

    // onDone may run on another thread; hop to the main thread before touching game state.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool collectionEnabled() const = 0;
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& params = {}) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
};

}  // namespace tw
