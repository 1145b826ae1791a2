#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/ServiceHooks.h"
#include "engine/services/SocialAppEvents.h"

namespace tw {

// Social app events kept on this machine: activations and events are written to the log
// ("App events: app activated", "App events: NAME (value 1)") and counted. Like the phone SDK it
// must be initialized first (ready on the next frame); calls before that are dropped.
class LocalSocialAppEvents final : public SocialAppEvents, public ServiceHooks {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum) override;

    void BeginFrame() override;

    int activations() const { return activations_; }
    int EventCount(std::string_view name) const;
    double ValueSum(std::string_view name) const;

private:
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> waiting_;
    int activations_ = 0;
    std::map<std::string, int, std::less<>> counts_;
    std::map<std::string, double, std::less<>> sums_;
    std::string line_;  // the log line being written, its room kept
};

}  // namespace tw
