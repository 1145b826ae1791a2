/*
 * Turns each test request into calls on one of the engine's local services. The accessors find
 * their service afresh on each call: ServicesOf takes Services from the engine, and As narrows the
 * interface to its local class. The other methods go through those accessors, so they throw the
 * same std::logic_error when the services are absent or not local. Only a reference to the engine
 * is kept, so the engine must outlive this object.
 */
#include "engine/testing/ServiceControls.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/services/local/LocalPushMessaging.h"
#include "engine/services/local/LocalRemoteConfig.h"
#include "engine/services/local/LocalSocialAppEvents.h"

namespace tw {

ServiceControls::ServiceControls() : ServiceControls(Engine::Get()) {}
ServiceControls::ServiceControls(Engine& engine) : engine_(engine) {}

template <class T, class S>
T& ServiceControls::As(S& service) const {
    // The pointer form of dynamic_cast gives null for another implementation, so the test gets
    // this message rather than std::bad_cast.
    auto* local = dynamic_cast<T*>(&service);
    if (!local) throw std::logic_error("ServiceControls needs the local services installed");
    return *local;
}

static Services& ServicesOf(Engine& e) {
    Services* s = e.GetSystem<Services>();
    // The null test comes first, so complete() is called only on a system the engine really has.
    if (!s || !s->complete()) throw std::logic_error("no services are installed in this engine");
    return *s;
}

LocalAdNetwork& ServiceControls::ads() const {
    return As<LocalAdNetwork>(ServicesOf(engine_).ads());
}
LocalAnalytics& ServiceControls::analytics() const {
    return As<LocalAnalytics>(ServicesOf(engine_).analytics());
}
LocalRemoteConfig& ServiceControls::remoteConfig() const {
    return As<LocalRemoteConfig>(ServicesOf(engine_).remoteConfig());
}
LocalPushMessaging& ServiceControls::push() const {
    return As<LocalPushMessaging>(ServicesOf(engine_).push());
}
LocalSocialAppEvents& ServiceControls::socialEvents() const {
    return As<LocalSocialAppEvents>(ServicesOf(engine_).socialEvents());
}
LocalInAppStore& ServiceControls::store() const {
    return As<LocalInAppStore>(ServicesOf(engine_).store());
}

// Edits a copy of the unit's settings and stores it back, so fields not set here keep their
// values. The new settings are in place before SettleLoads ends the loads in flight.
void ServiceControls::MakeAdUnitFill(const std::string& unitId, double delay) {
    auto& n = ads();
    AdUnitBehaviour b = n.config().For(unitId);
    b.fill = true;
    b.failures = 0;
    b.loadDelay = delay;
    n.config().units[unitId] = b;
    n.SettleLoads(unitId, true);
}

// Works like MakeAdUnitFill, but leaves the unit's failures value as it was.
void ServiceControls::MakeAdUnitFail(const std::string& unitId, AdError error, double delay) {
    auto& n = ads();
    AdUnitBehaviour b = n.config().For(unitId);
    b.fill = false;
    b.loadDelay = delay;
    b.error = std::move(error);
    n.config().units[unitId] = b;
    n.SettleLoads(unitId, false);
}

void ServiceControls::FinishAdLoads() {
    ads().FinishPendingLoads();
}
bool ServiceControls::AdShowing() const {
    return ads().IsShowing();
}
std::optional<std::string> ServiceControls::ShowingAdUnit() const {
    return ads().showingUnitId();
}

void ServiceControls::WatchRewardedAdToEnd(bool thenClose) {
    auto& n = ads();
    n.WatchToEnd();
    // Reward callbacks run on a worker thread; waiting here lets them finish before the ad is
    // closed.
    n.WaitForCallbacks();
    if (thenClose) n.CloseShowing();
}

void ServiceControls::CloseAdEarly() {
    ads().CloseShowing();
}
void ServiceControls::ClickAd() {
    ads().ClickShowing();
}

void ServiceControls::ChoosePurchaseOutcome(PurchaseOutcome outcome) {
    store().ChooseOutcome(outcome);
}
void ServiceControls::SetAutomaticPurchaseOutcome(std::optional<PurchaseOutcome> outcome) {
    store().SetAutomaticOutcome(outcome);
}
std::optional<std::string> ServiceControls::PurchaseInProgress() const {
    return store().purchaseInProgress();
}

void ServiceControls::DeliverPushMessage(PushMessage message) {
    push().DeliverMessage(std::move(message));
}
void ServiceControls::SetRemoteConfigValue(const std::string& key, double value) {
    remoteConfig().SetServerValue(key, value);
}
void ServiceControls::SetRemoteConfigFetchFails(bool fails) {
    remoteConfig().SetFetchFails(fails);
}
void ServiceControls::SetAnalyticsDependencyStatus(DependencyStatus status) {
    analytics().SetDependencyStatus(status);
}

// Push, social events and the store are not waited for.
void ServiceControls::WaitForWorkers() const {
    ads().WaitForCallbacks();
    analytics().WaitForCallbacks();
    remoteConfig().WaitForCallbacks();
}

}  // namespace tw
