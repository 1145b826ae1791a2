#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/InAppStore.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceHooks.h"
#include "engine/services/SocialAppEvents.h"

namespace tw {

// The platform services of the running engine: tw::Services::Get().ads(). The app installs one
// set at start-up (the local ones on desktop and in tests, adapters on a phone).
class Services final : public EngineSystem {
public:
    Services() = default;
    ~Services() override;

    // The running engine's services. When none were installed (a bare engine in a tool) local
    // ones with default settings are installed, keeping analytics in memory.
    static Services& Get();
    static Services* Find();

    AdNetwork& ads() { return *ads_; }
    Analytics& analytics() { return *analytics_; }
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    PushMessaging& push() { return *push_; }
    SocialAppEvents& socialEvents() { return *social_; }
    InAppStore& store() { return *store_; }

    // Installing replaces the previous implementation of that service.
    void SetAds(std::unique_ptr<AdNetwork> s) { Replace(ads_, std::move(s)); }
    void SetAnalytics(std::unique_ptr<Analytics> s) { Replace(analytics_, std::move(s)); }
    void SetRemoteConfig(std::unique_ptr<RemoteConfig> s) { Replace(remoteConfig_, std::move(s)); }
    void SetPush(std::unique_ptr<PushMessaging> s) { Replace(push_, std::move(s)); }
    void SetSocialEvents(std::unique_ptr<SocialAppEvents> s) { Replace(social_, std::move(s)); }
    void SetStore(std::unique_ptr<InAppStore> s) { Replace(store_, std::move(s)); }
    bool complete() const {
        return ads_ && analytics_ && remoteConfig_ && push_ && social_ && store_;
    }

    void BeginFrame() override;
    void EndFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    template <class T>
    void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> next) {
        if (slot) Unhook(dynamic_cast<ServiceHooks*>(slot.get()));
        slot = std::move(next);
        if (auto* h = dynamic_cast<ServiceHooks*>(slot.get())) hooks_.push_back(h);
    }
    void Unhook(ServiceHooks* h);

    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<PushMessaging> push_;
    std::unique_ptr<SocialAppEvents> social_;
    std::unique_ptr<InAppStore> store_;
    std::vector<ServiceHooks*> hooks_;  // the installed services that have hooks
};

}  // namespace tw
