/*
 * Runs the ads, the analytics events and the remote switch for the open ad. Awake registers the
 * first live instance and keeps it across scenes; Start requests the ads, then begins the
 * analytics check that leads to the remote fetch. The ad slots share one request path, which steps
 * through a list of ids as loads fail. The Show methods store the caller's callback and show what
 * has loaded. Interstitial callbacks run from ad events, or at once when nothing shows; video
 * callbacks wait in pendingVideo_ until a reward is earned, then run on the main thread.
 */
#include "game/services/QuillManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/core/BeingDestroyed.h"
#include "game/services/AdsManger.h"

namespace {

constexpr const char* kShowOpenAdsKey = "ShowOpenAds";

// The first id of a slot's list; the asset promises one, a broken asset is reported.
const std::string* FirstId(const std::vector<std::string>& ids, const char* list) {
    if (ids.empty()) {
        tw::Log::Error(std::string("QuillSetting has no ad unit id in ") + list);
        return nullptr;
    }
    return &ids.front();
}

// After a failed load: the next id of the list while any is left.
const std::string* NextId(const std::vector<std::string>& ids, int& count) {
    // With three ids the count goes 0, 1, 2 and then stays, so later failures give null until it
    // is reset. The signed cast matters: an empty list gives -1 here, where an unsigned size would
    // wrap to a huge limit.
    if (count < static_cast<int>(ids.size()) - 1) {
        ++count;
        return &ids[static_cast<size_t>(count)];
    }
    return nullptr;
}

}  // namespace

// A manager already being destroyed reads as none, so a successor can register in Awake and late
// callers do not reach the old one.
QuillManager* QuillManager::Instance() {
    QuillManager* q = instance_.Get();
    return q && !IsBeingDestroyed(*q) ? q : nullptr;
}

void QuillManager::Awake() {
    mainThread_ = &tw::Engine::Get().mainThread();
    QuillManager* registered = Instance();
    if (!registered)
        instance_ = tw::Ref<QuillManager>(this);
    else if (registered != this)
        tw::Destroy(*this);
    tw::GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    tw::DontDestroyOnLoad(*root);
    ActivateAppEvents();
}

void QuillManager::Start() {
    // A later copy is on its way out.
    if (Instance() != this) return;
    isNewUser = true;
    tw::Services& services = tw::Services::Get();
    services.ads().Initialize(quillSetting.appId);
    if (const std::string* id = FirstId(quillSetting.openPopups, "openPopups"))
        RequestInterstitialOpen(*id);
    if (const std::string* id = FirstId(quillSetting.videos, "videos")) RequestRewardInGame(*id);
    if (const std::string* id = FirstId(quillSetting.x2Videos, "x2Videos")) RequestRewardX2(*id);
    ShowBanner();
    if (const std::string* id = FirstId(quillSetting.popups, "popups")) RequestInterstitial(*id);
    if (const std::string* id = FirstId(quillSetting.popupExits, "popupExits"))
        RequestInterstitialExit(*id);

    // The returned ids are kept so OnDestroy can remove the handlers; the Ref lets a message that
    // still arrives later find no manager and do nothing.
    tw::PushMessaging& push = services.push();
    tokenHandler_ =
        push.AddTokenReceived([self = tw::Ref<QuillManager>(this)](const std::string& t) {
            if (QuillManager* q = self.Get()) q->OnTokenReceived(t);
        });
    messageHandler_ =
        push.AddMessageReceived([self = tw::Ref<QuillManager>(this)](const tw::PushMessage& m) {
            if (QuillManager* q = self.Get()) q->OnMessageReceived(m);
        });

    // The check answers on the service's thread; its result is used on the main thread.
    services.analytics().CheckDependencies(
        [queue = mainThread_, self = tw::Ref<QuillManager>(this)](tw::DependencyStatus status) {
            // The manager is looked up inside the posted job, not before posting, because it can
            // be destroyed between the two.
            queue->Post([self, status] {
                if (QuillManager* q = self.Get()) q->OnDependencyChecked(status);
            });
        });
}

void QuillManager::OnDestroy() {
    if (tw::Services* services = tw::Services::Find(); services && services->complete()) {
        if (tokenHandler_) services->push().Remove(tokenHandler_);
        if (messageHandler_) services->push().Remove(messageHandler_);
    }
    tokenHandler_ = messageHandler_ = 0;
    // The callers' work goes with the manager: nothing of it runs after this.
    callbackPopup_ = nullptr;
    // Reward handlers share this pending state, so emptying it leaves them nothing to run; a job
    // already posted is stopped by its own check of the manager.
    SetVideoCallback(nullptr);
    DestroyBanner();
    // Handlers of these ads hold this as a plain pointer, so the ads must go no later than the
    // manager.
    interstitial_.reset();
    interstitialOpen_.reset();
    interstitialExit_.reset();
    rewardInGame_.reset();
    rewardX2_.reset();
}

void QuillManager::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) ActivateAppEvents();
}

void QuillManager::ActivateAppEvents() {
    tw::SocialAppEvents& social = tw::Services::Get().socialEvents();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Activation waits for the initialization to finish. The services are looked up again then, as
    // they may have been taken down meanwhile.
    social.Initialize([] {
        if (tw::Services* services = tw::Services::Find(); services && services->complete())
            services->socialEvents().ActivateApp();
    });
}

// ---------------------------------------------------------------------------------------------
// Analytics and remote configuration

void QuillManager::OnDependencyChecked(tw::DependencyStatus status) {
    dependencyStatus_ = status;
    if (status == tw::DependencyStatus::Available) InitializeAnalytics();
}

void QuillManager::InitializeAnalytics() {
    tw::Services& services = tw::Services::Get();
    services.analytics().SetCollectionEnabled(true);
    tw::RemoteConfig& config = services.remoteConfig();
    // The default goes in before the fetch and ShowOpenAds is set to match, so from here on open
    // ads are allowed until a fetched value says otherwise.
    config.SetDefaults({{kShowOpenAdsKey, 1.0}});
    ShowOpenAds = 1;
    config.Fetch(0, [queue = mainThread_, self = tw::Ref<QuillManager>(this)](tw::FetchStatus s) {
        queue->Post([self, s] {
            if (QuillManager* q = self.Get()) q->OnFetchCompleted(s);
        });
    });
}

void QuillManager::OnFetchCompleted(tw::FetchStatus status) {
    // A failed or unfinished fetch keeps the current value.
    if (status != tw::FetchStatus::Success) return;
    tw::RemoteConfig& config = tw::Services::Get().remoteConfig();
    // Activated before the read, so the read sees the fetched values. The cast drops any fraction:
    // 1.9 becomes 1 and 0.5 becomes 0, and ShowPopupOpen needs exactly 1.
    config.Activate();
    ShowOpenAds = static_cast<int>(config.GetNumber(kShowOpenAdsKey));
}

void QuillManager::LogAds(std::string_view key) {
    if (quillSetting.isTestDevice) return;
    tw::Services::Get().analytics().LogEvent(key);
}

void QuillManager::LogBehaviour(std::string_view key, const tw::AnalyticsParameter& prs) {
    if (quillSetting.isTestDevice) return;
    tw::Services& services = tw::Services::Get();
    // The buffer is kept between calls and refilled. A parameter "gems" with value 50 goes out as
    // level 0, then gems 50; the social service gets the event name and 1.0 without the parameter.
    behaviourParams_.resize(2);
    behaviourParams_[0].name.assign("level");
    behaviourParams_[0].value = 0;
    behaviourParams_[1].name.assign(prs.name);
    behaviourParams_[1].value = prs.value;
    services.analytics().LogEvent(key, behaviourParams_);
    services.socialEvents().LogAppEvent(key, 1.0);
}

void QuillManager::LogNewUser(std::string_view key, const tw::AnalyticsParameter& prs) {
    if (!isNewUser) return;
    LogBehaviour(key, prs);
}

void QuillManager::SetUserLevel(int currentLevel) {
    if (quillSetting.isTestDevice) return;
    tw::Analytics& analytics = tw::Services::Get().analytics();
    analytics.SetUserProperty(tw::kUserPropertySignUpMethod, "Google");
    analytics.SetUserProperty("user_level", std::to_string(currentLevel));
}

void QuillManager::OnTokenReceived(const std::string& /*token*/) {}

void QuillManager::OnMessageReceived(const tw::PushMessage& /*message*/) {}

// ---------------------------------------------------------------------------------------------
// Requests

tw::AdNetwork& QuillManager::Ads() const {
    return tw::Services::Get().ads();
}

tw::AdRequest QuillManager::BuildRequest() const {
    tw::AdRequest request;
    if (quillSetting.isTestDevice)
        request.testDevices = {tw::kAdTestDeviceSimulator, Ads().DeviceId()};
    return request;
}

void QuillManager::ShowBanner() {
    if (const std::string* id = FirstId(quillSetting.banners, "banners")) CreateBanner(*id);
}

// The old banner is hidden and released first, so there is at most one. With two ids, a failure of
// the first requests the second and a failure of that ends the tries with the count at 1; a load
// or a close puts it back to 0.
void QuillManager::CreateBanner(const std::string& id) {
    DestroyBanner();
    tw::AdEvents events;
    events.onLoaded = [this] { countBanner_ = 0; };
    events.onFailedToLoad = [this](const tw::AdError&) {
        if (const std::string* next = NextId(quillSetting.banners, countBanner_))
            CreateBanner(*next);
    };
    events.onOpened = [] { tw::Log::Info("HandleAdOpened event received"); };
    events.onLeftApplication = [] { tw::Log::Info("HandleAdLeavingApplication event received"); };
    events.onClosed = [this] {
        countBanner_ = 0;
        ShowBanner();
    };
    bannerView_ =
        Ads().RequestBanner(id, quillSetting.bannerPosition, BuildRequest(), std::move(events));
}

void QuillManager::DestroyBanner() {
    if (!bannerView_) return;
    bannerView_->Hide();
    bannerView_.reset();
}

// One row per slot. The pointers to members name the manager's ad and count and the settings' id
// list, so RequestSlot can serve the slots with the same code.
struct QuillManager::SlotSettings {
    std::unique_ptr<tw::Ad> QuillManager::*ad;
    std::vector<std::string> QuillSetting::*ids;
    const char* list;  // the name of `ids`, for a broken asset's error
    int QuillManager::*count;
    tw::AdFormat format;
    bool loadResetsCount;
    // Close and leaving the app through the ad run the interstitial callback.
    bool runsPopupCallback;
    // Close resets the count and requests the slot again with its first id. The open and exit
    // interstitials are not requested again after a show: each is shown at most once per run.
    bool reloadsOnClose;
};

// The row is picked by the slot's enum value, so the rows must keep that order. The table is
// static, which lets ad handlers hold a reference to their row long after this returns.
const QuillManager::SlotSettings& QuillManager::Settings(Slot slot) {
    using F = tw::AdFormat;
    // In the order of Slot: ad, ids, list, count, format, loadResetsCount, runsPopupCallback,
    // reloadsOnClose.
    static const SlotSettings kSlots[] = {
        {&QuillManager::interstitial_, &QuillSetting::popups, "popups",
         &QuillManager::countPopupInGame_, F::Interstitial, true, true, true},
        {&QuillManager::interstitialOpen_, &QuillSetting::openPopups, "openPopups",
         &QuillManager::countPopupOpen_, F::Interstitial, false, true, false},
        {&QuillManager::interstitialExit_, &QuillSetting::popupExits, "popupExits",
         &QuillManager::countPopupExit_, F::Interstitial, false, false, false},
        {&QuillManager::rewardInGame_, &QuillSetting::videos, "videos",
         &QuillManager::countVideoInGame_, F::Rewarded, true, false, true},
        {&QuillManager::rewardX2_, &QuillSetting::x2Videos, "x2Videos",
         &QuillManager::countVideoX2_, F::Rewarded, true, false, true},
    };
    return kSlots[static_cast<size_t>(slot)];
}

// Requests one ad and wires what follows from it. With three popups where the first two fail, the
// handler moves the count to 1 and then 2 and calls this again each time; the third id loads and
// the count goes back to 0.
void QuillManager::RequestSlot(Slot slot, const std::string& id) {
    const SlotSettings& settings = Settings(slot);
    tw::AdEvents events;
    if (settings.loadResetsCount)
        events.onLoaded = [this, &settings] { this->*settings.count = 0; };
    events.onFailedToLoad = [this, slot, &settings](const tw::AdError&) {
        if (const std::string* next = NextId(quillSetting.*settings.ids, this->*settings.count))
            RequestSlot(slot, *next);
    };
    if (settings.runsPopupCallback || settings.reloadsOnClose) {
        events.onClosed = [this, slot, &settings] {
            if (settings.runsPopupCallback) RunPopupCallback();
            if (settings.reloadsOnClose) RequestFirst(slot);
        };
    }
    // Leaving the app through the ad and then closing it fires both handlers. RunPopupCallback
    // empties the callback, so the second finds none unless a new one was stored meanwhile.
    if (settings.runsPopupCallback) events.onLeftApplication = [this] { RunPopupCallback(); };
    if (settings.format == tw::AdFormat::Rewarded) {
        events.onRewardEarned = RewardHandler();
        this->*settings.ad = Ads().RequestRewarded(id, BuildRequest(), std::move(events));
    } else {
        this->*settings.ad = Ads().RequestInterstitial(id, BuildRequest(), std::move(events));
    }
}

void QuillManager::RequestFirst(Slot slot) {
    const SlotSettings& settings = Settings(slot);
    // Back to 0 so that a list run through by failures is tried in full again. An empty list is
    // reported and the slot keeps the ad it had.
    this->*settings.count = 0;
    if (const std::string* first = FirstId(quillSetting.*settings.ids, settings.list))
        RequestSlot(slot, *first);
}

void QuillManager::RequestInterstitial(const std::string& id) {
    RequestSlot(Slot::PopupInGame, id);
}

void QuillManager::RequestInterstitialOpen(const std::string& id) {
    RequestSlot(Slot::PopupOpen, id);
}

void QuillManager::RequestInterstitialExit(const std::string& id) {
    RequestSlot(Slot::PopupExit, id);
}

void QuillManager::RequestRewardInGame(const std::string& id) {
    RequestSlot(Slot::RewardInGame, id);
}

void QuillManager::RequestRewardX2(const std::string& id) {
    RequestSlot(Slot::RewardX2, id);
}

// ---------------------------------------------------------------------------------------------
// Callbacks

std::function<void(const tw::AdReward&)> QuillManager::RewardHandler() {
    // May be called off the main thread, so it captures the shared pending state and the queue
    // instead of this.
    return [pending = pendingVideo_, queue = mainThread_,
            self = tw::Ref<QuillManager>(this)](const tw::AdReward&) {
        Callback callback;
        {
            std::lock_guard lock(pending->mutex);
            // Taking and clearing in one locked step pays a callback once: a second reward event
            // finds null and neither counts a video nor runs anything.
            callback = std::exchange(pending->callback, nullptr);
        }
        if (!callback || !queue) return;
        // The count and the caller's work both touch game state: main thread only, and only while
        // the manager that took the request lives (the caller's screen may be gone with it).
        queue->Post([self, callback = std::move(callback)] {
            if (!self.Get()) return;
            AdsManger::Instance().AddCountClickVideo();
            callback();
        });
    };
}

void QuillManager::SetVideoCallback(Callback callback) {
    std::lock_guard lock(pendingVideo_->mutex);
    pendingVideo_->callback = std::move(callback);
}

bool QuillManager::HasPendingVideoCallback() const {
    std::lock_guard lock(pendingVideo_->mutex);
    return static_cast<bool>(pendingVideo_->callback);
}

void QuillManager::RunPopupCallback() {
    // Taken first: the callback may ask for another ad and leave a new one pending.
    Callback callback = std::move(callbackPopup_);
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly;
    // otherwise a later close could run the old work again.
    callbackPopup_ = nullptr;
    if (callback) callback();
}

// ---------------------------------------------------------------------------------------------
// Showing

bool QuillManager::ShowPopup(Slot slot, Callback callback, bool allowed, const char* callEvent,
                             const char* showEvent) {
    // The call event counts requests and the show event counts ads put on screen; a request that
    // is not allowed logs neither.
    if (allowed) LogAds(callEvent);
    // Stored before Show, because the ad's events are what run it; a callback still waiting from
    // an earlier popup is replaced.
    callbackPopup_ = std::move(callback);
    const std::unique_ptr<tw::Ad>& ad = this->*Settings(slot).ad;
    if (IsLoaded(ad) && allowed) {
        LogAds(showEvent);
        ad->Show();
        return true;
    }
    // Nothing to show: the callback runs at once, so the caller goes on without waiting for an ad
    // event.
    RunPopupCallback();
    return false;
}

bool QuillManager::ShowPopupOpen(Callback callback) {
    return ShowPopup(Slot::PopupOpen, std::move(callback), ShowOpenAds == 1, "CallPopupOpen",
                     "ShowPopupOpen");
}

bool QuillManager::ShowPopupInGame(Callback callback) {
    return ShowPopup(Slot::PopupInGame, std::move(callback), true, "CallPopupInGame",
                     "ShowPopupInGame");
}

bool QuillManager::ShowPopupExit(Callback callback) {
    return ShowPopup(Slot::PopupExit, std::move(callback), true, "CallPopupExit", "ShowPopupExit");
}

void QuillManager::ShowReward(Slot slot, Slot backup, Callback callback, const char* showEvent,
                              const char* backupEvent, const char* callEvent) {
    if (const std::unique_ptr<tw::Ad>& ad = this->*Settings(slot).ad; IsLoaded(ad)) {
        // Set before Show so that the reward finds it waiting.
        SetVideoCallback(std::move(callback));
        ad->Show();
        LogAds(showEvent);
    } else {
        // The wanted slot is requested afresh for a later call, while the other rewarded slot may
        // stand in now. With neither loaded the callback is neither stored nor run, unlike in
        // ShowPopup.
        RequestFirst(slot);
        if (const std::unique_ptr<tw::Ad>& other = this->*Settings(backup).ad; IsLoaded(other)) {
            SetVideoCallback(std::move(callback));
            other->Show();
            LogAds(backupEvent);
        }
    }
    LogAds(callEvent);
}

// The rewarded slots back each other up: X2 stands in here, and the in-game one does in
// ShowRewardX2.
void QuillManager::ShowRewardInGame(Callback callback) {
    ShowReward(Slot::RewardInGame, Slot::RewardX2, std::move(callback), "ShowRewardInGame",
               "ShowRewardBackupInGame", "CallRewardInGame");
}

void QuillManager::ShowRewardX2(Callback callback) {
    ShowReward(Slot::RewardX2, Slot::RewardInGame, std::move(callback), "ShowRewardX2",
               "ShowRewardBackupX2", "CallRewardX2");
}
