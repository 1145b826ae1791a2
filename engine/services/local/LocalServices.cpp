/*
 * Fills the engine's Services system with the desktop and test services, first adding that system
 * if the engine has none. Settings are passed on to the service that uses them, and the ads config
 * and store catalogue are loaded here, during the call.
 */
#include "engine/services/local/LocalServices.h"

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/services/local/AdNetworkConfig.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/services/local/LocalInAppStore.h"
#include "engine/services/local/LocalPushMessaging.h"
#include "engine/services/local/LocalRemoteConfig.h"
#include "engine/services/local/LocalSocialAppEvents.h"
#include "engine/services/local/ServiceOverlay.h"
#include "engine/services/local/StoreCatalogue.h"

namespace tw {

void InstallLocalServices(Engine& engine, const LocalServicesSettings& settings) {
    Services* services = engine.GetSystem<Services>();
    if (!services) services = &engine.AddSystem(std::make_unique<Services>());
    // The ad network and the store get the same overlay, so ads and the purchase sheet share one
    // canvas and its layer order.
    auto overlay = std::make_shared<ServiceOverlay>();
    AdUnitBehaviour house;
    house.message = settings.houseMessage;
    services->SetAds(std::make_unique<LocalAdNetwork>(
        AdNetworkConfig::Load(settings.adsConfigPath, house), overlay));
    // An empty dataDir must stay an empty path: appending the file name would give
    // "/analytics.jsonl", at the filesystem root.
    services->SetAnalytics(std::make_unique<LocalAnalytics>(
        settings.dataDir.empty() ? std::string() : settings.dataDir + "/analytics.jsonl",
        settings.deviceTime));
    services->SetRemoteConfig(
        std::make_unique<LocalRemoteConfig>(settings.remoteConfigSource, engine.mainThread()));
    services->SetPush(std::make_unique<LocalPushMessaging>(settings.deviceTime));
    services->SetSocialEvents(std::make_unique<LocalSocialAppEvents>());
    services->SetStore(std::make_unique<LocalInAppStore>(
        StoreCatalogue::Load(settings.storeCataloguePath), overlay));
}

}  // namespace tw
