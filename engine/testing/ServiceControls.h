#pragma once
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Analytics.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/local/LocalInAppStore.h"

namespace tw {

class Engine;
class LocalAdNetwork;
class LocalAnalytics;
class LocalRemoteConfig;
class LocalPushMessaging;
class LocalSocialAppEvents;

// Drives the local services of the running engine from a test, as a player and the services'
// servers would. Events caused here reach the game at the start of the next frame, like the real
// ones; reward and fetch callbacks run on the services' worker threads (WaitForWorkers waits for
// them). Throws std::logic_error when the engine has no local services installed.
class ServiceControls {
public:
    ServiceControls();
    explicit ServiceControls(Engine& engine);

    LocalAdNetwork& ads() const;
    LocalAnalytics& analytics() const;
    LocalRemoteConfig& remoteConfig() const;
    LocalPushMessaging& push() const;
    LocalSocialAppEvents& socialEvents() const;
    LocalInAppStore& store() const;

    // --- Ads ---
    // Later requests of the unit fill after `delay` seconds; loads in flight fill now.
    void MakeAdUnitFill(const std::string& unitId, double delay = 0);
    // Later requests of the unit fail with `error` after `delay` seconds; loads in flight fail
    // now.
    void MakeAdUnitFail(const std::string& unitId, AdError error = {3, "No fill"},
                        double delay = 0);
    // Every load in flight ends now as configured.
    void FinishAdLoads();
    bool AdShowing() const;
    std::optional<std::string> ShowingAdUnit() const;
    // Watches the showing rewarded ad to its end (the reward is earned, its callback has run on
    // the worker thread when this returns) and closes it.
    void WatchRewardedAdToEnd(bool thenClose = true);
    // Closes the showing ad now, before its countdown ends: a rewarded ad earns nothing.
    void CloseAdEarly();
    // The player taps the showing ad and leaves the app for the advertiser's page.
    void ClickAd();

    // --- Store ---
    // Ends the purchase whose sheet is open.
    void ChoosePurchaseOutcome(PurchaseOutcome outcome);
    // Later purchases end so without a sheet; nullopt shows the sheet again.
    void SetAutomaticPurchaseOutcome(std::optional<PurchaseOutcome> outcome);
    std::optional<std::string> PurchaseInProgress() const;

    // --- Push, remote config, analytics ---
    void DeliverPushMessage(PushMessage message);
    void SetRemoteConfigValue(const std::string& key, double value);
    void SetRemoteConfigFetchFails(bool fails);
    void SetAnalyticsDependencyStatus(DependencyStatus status);

    // Waits until every callback handed to a service worker thread has run.
    void WaitForWorkers() const;

private:
    template <class T, class S>
    T& As(S& service) const;
    Engine& engine_;
};

}  // namespace tw
