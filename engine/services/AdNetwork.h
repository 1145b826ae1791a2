#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/services/Ad.h"
#include "engine/services/AdTypes.h"

namespace tw {

// An advertising network: banners, interstitials and rewarded videos requested by ad unit id.
// Each request starts loading at once and reports onLoaded or onFailedToLoad later; a failed ad
// stays unloaded (make a new request to retry).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network for the app; onDone runs on the main thread when it is ready. Ads may be
    // requested before that.
    virtual void Initialize(const std::string& appId, std::function<void()> onDone = {}) = 0;

    virtual std::unique_ptr<Ad> RequestBanner(const std::string& unitId, AdPosition position,
                                              const AdRequest& request, AdEvents events) = 0;
    virtual std::unique_ptr<Ad> RequestInterstitial(const std::string& unitId,
                                                    const AdRequest& request, AdEvents events) = 0;
    virtual std::unique_ptr<Ad> RequestRewarded(const std::string& unitId, const AdRequest& request,
                                                AdEvents events) = 0;

    // The id this device is known by to the network, for AdRequest::testDevices.
    virtual std::string DeviceId() const = 0;

    // The back key while a full-screen ad is up belongs to the ad: it does what the ad's close
    // button does (nothing until the ad shows one). True when an ad took the key, so the game
    // leaves it alone. A phone network's ad is its own activity and takes the key before the game
    // sees it: the default takes nothing.
    virtual bool HandleBack() { return false; }
};

}  // namespace tw
