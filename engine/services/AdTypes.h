#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tw {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class AdPosition { Top, Bottom };

struct AdError {
    int code = 0;
    std::string message;
};

// What a rewarded ad pays when it was watched to the end, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

// Marker a network accepts in place of a device id for the emulator.
inline constexpr const char* kAdTestDeviceSimulator = "SIMULATOR";

// One ad request. Devices listed here get test ads only.
struct AdRequest {
    std::vector<std::string> testDevices;
};

// Callbacks of one ad. Every event but onRewardEarned runs on the main thread, during a frame;
// none runs inside the call that made the ad. onRewardEarned runs on the network's own worker
// thread, as phone networks do: hand the work to the main thread (Engine::mainThread().Post)
// before touching game state.
struct AdEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onLeftApplication;
    std::function<void(const AdReward&)> onRewardEarned;
};

}  // namespace tw
