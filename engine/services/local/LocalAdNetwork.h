#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceHooks.h"
#include "engine/services/local/AdNetworkConfig.h"
#include "engine/services/local/CallbackThread.h"

namespace tw {

class ServiceOverlay;

// The desktop and test ad network. Loads take the configured delay on the engine's unscaled clock
// and fill or fail per ad unit; shown ads appear in the services overlay. A rewarded ad earns its
// reward when its countdown ends (the reward is reported on the network's worker thread, always
// before the close); closing it earlier earns nothing. Other events arrive on the main thread at
// the start of the frame after the thing happened.
class LocalAdNetwork final : public AdNetwork, public ServiceHooks {
public:
    struct RequestRecord {
        AdFormat format;
        std::string unitId;
        std::vector<std::string> testDevices;
    };

    LocalAdNetwork(AdNetworkConfig config, std::shared_ptr<ServiceOverlay> overlay);
    ~LocalAdNetwork() override;

    void Initialize(const std::string& appId, std::function<void()> onDone) override;
    std::unique_ptr<Ad> RequestBanner(const std::string& unitId, AdPosition position,
                                      const AdRequest& request, AdEvents events) override;
    std::unique_ptr<Ad> RequestInterstitial(const std::string& unitId, const AdRequest& request,
                                            AdEvents events) override;
    std::unique_ptr<Ad> RequestRewarded(const std::string& unitId, const AdRequest& request,
                                        AdEvents events) override;
    std::string DeviceId() const override;
    bool HandleBack() override;

    void BeginFrame() override;

    // --- Driving it (overlay buttons, test controls) ---
    AdNetworkConfig& config();
    bool initialized() const;
    // Loads still waiting for their delay finish now (their events arrive next frame).
    void FinishPendingLoads();
    // Loads of this unit still in flight end now (events next frame), filling or failing.
    void SettleLoads(const std::string& unitId, bool fill);
    // The full-screen ad on screen, if any.
    bool IsShowing() const;
    std::optional<std::string> showingUnitId() const;
    std::optional<AdFormat> showingFormat() const;
    // Ends the showing rewarded ad's countdown now: the reward is earned at once.
    void WatchToEnd();
    // Closes the showing ad, as its close button does (even before the button works).
    void CloseShowing();
    // The player tapped the showing ad (or a banner of that unit): the advertiser's page opens.
    void ClickShowing();
    void ClickBanner(const std::string& unitId);
    // Whether the close button of the showing ad works yet.
    bool closeEnabled() const;
    // Waits until every reward callback handed to the worker thread has run.
    void WaitForCallbacks();
    std::thread::id workerThreadId() const;
    // Every request made, in order.
    const std::vector<RequestRecord>& requests() const;
    int RequestCount(const std::string& unitId) const;
    int RewardsEarned() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace tw
