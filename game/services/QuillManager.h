#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Ad.h"
#include "engine/services/Analytics.h"
#include "engine/services/PushMessaging.h"
#include "engine/services/RemoteConfig.h"
#include "game/services/QuillSetting.h"

namespace tw {
class AdNetwork;
class MainThreadQueue;
}  // namespace tw

// The game's one gateway to advertising and analytics. It keeps a banner and five full-screen
// slots loaded (open, in-game and exit interstitials, in-game and x2 rewarded videos), moves on
// to the next unit id of a slot's list when a load fails, shows ads on request and calls the
// caller back, forwards analytics events and user properties, reads "ShowOpenAds" from the
// remote configuration and reports app activations to the social app-events service.
//
// Every callback handed in runs on the main thread: rewards, which the network reports on its
// own thread, are queued to the main thread first.
class QuillManager : public tw::Behaviour {
public:
    using Callback = std::function<void()>;

    // The registered instance, or null when none lives.
    static QuillManager* Instance();

    // --- settings ---
    QuillSetting quillSetting = QuillSetting::Shipped();

    // 1: the open interstitial may be shown. 0 until the analytics dependencies are confirmed.
    int ShowOpenAds = 0;
    // Set on the first frame; gates LogNewUser.
    bool isNewUser = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

    // --- showing ads ---
    // Each returns whether the ad is shown; when it is not, the callback has run already.
    bool ShowPopupOpen(Callback callback);
    bool ShowPopupInGame(Callback callback);
    // The exit ad has no close handling: a callback given here is not run after the ad.
    bool ShowPopupExit(Callback callback);
    // The callback runs only when the reward is earned; when neither rewarded video is loaded
    // nothing is shown and it never runs.
    void ShowRewardInGame(Callback callback);
    void ShowRewardX2(Callback callback);

    // --- analytics (nothing is sent while quillSetting.isTestDevice is on) ---
    void LogAds(std::string_view key);
    void LogBehaviour(std::string_view key, const tw::AnalyticsParameter& prs);
    void LogNewUser(std::string_view key, const tw::AnalyticsParameter& prs);
    void SetUserLevel(int currentLevel);

    // --- banner ---
    void ShowBanner();
    void CreateBanner(const std::string& id);
    void DestroyBanner();

    // --- slot requests, one unit id at a time ---
    void RequestInterstitial(const std::string& id);
    void RequestInterstitialOpen(const std::string& id);
    void RequestInterstitialExit(const std::string& id);
    void RequestRewardInGame(const std::string& id);
    void RequestRewardX2(const std::string& id);

    void InitializeAnalytics();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const tw::PushMessage& message);

    // --- state ---
    tw::DependencyStatus dependencyStatus() const { return dependencyStatus_; }
    int countBanner() const { return countBanner_; }
    int countPopupOpen() const { return countPopupOpen_; }
    int countPopupExit() const { return countPopupExit_; }
    int countPopupInGame() const { return countPopupInGame_; }
    int countVideoInGame() const { return countVideoInGame_; }
    int countVideoX2() const { return countVideoX2_; }
    bool IsBannerLoaded() const { return IsLoaded(bannerView_); }
    bool IsPopupOpenLoaded() const { return IsLoaded(interstitialOpen_); }
    bool IsPopupInGameLoaded() const { return IsLoaded(interstitial_); }
    bool IsPopupExitLoaded() const { return IsLoaded(interstitialExit_); }
    bool IsRewardInGameLoaded() const { return IsLoaded(rewardInGame_); }
    bool IsRewardX2Loaded() const { return IsLoaded(rewardX2_); }
    bool HasPendingPopupCallback() const { return static_cast<bool>(callbackPopup_); }
    bool HasPendingVideoCallback() const;

private:
    // The five full-screen slots; SlotSettings say which ad, id list and counter each one uses and
    // which events it handles.
    enum class Slot { PopupInGame, PopupOpen, PopupExit, RewardInGame, RewardX2 };
    struct SlotSettings;
    static const SlotSettings& Settings(Slot slot);
    // Requests `slot` with `id`: a failed load moves on to the next id of its list.
    void RequestSlot(Slot slot, const std::string& id);
    // Resets the slot's counter and requests it with the first id of its list.
    void RequestFirst(Slot slot);
    // Logs `callEvent` (when `allowed`), keeps the callback and shows the interstitial if it is
    // loaded and allowed; otherwise runs the callback at once.
    bool ShowPopup(Slot slot, Callback callback, bool allowed, const char* callEvent,
                   const char* showEvent);
    // Shows the rewarded `slot`, or, when it is not loaded, requests it again and shows `backup`
    // in its place if that is loaded; logs `callEvent` in every case.
    void ShowReward(Slot slot, Slot backup, Callback callback, const char* showEvent,
                    const char* backupEvent, const char* callEvent);

    static bool IsLoaded(const std::unique_ptr<tw::Ad>& ad) { return ad && ad->IsLoaded(); }
    tw::AdNetwork& Ads() const;
    tw::AdRequest BuildRequest() const;
    // The rewarded slots' reward handler: runs on the network's thread and touches only what it
    // holds itself; the work it hands to the main thread runs only while this manager lives.
    std::function<void(const tw::AdReward&)> RewardHandler();
    void RunPopupCallback();
    void SetVideoCallback(Callback callback);
    void ActivateAppEvents();
    void OnDependencyChecked(tw::DependencyStatus status);
    void OnFetchCompleted(tw::FetchStatus status);

    // The parameters of a behaviour event, kept so that an event in a match allocates nothing.
    std::vector<tw::AnalyticsParameter> behaviourParams_;

    static inline tw::Ref<QuillManager> instance_;

    tw::DependencyStatus dependencyStatus_ = tw::DependencyStatus::UnavailableOther;
    int countBanner_ = 0;
    int countPopupOpen_ = 0;
    int countPopupExit_ = 0;
    int countPopupInGame_ = 0;
    int countVideoInGame_ = 0;
    int countVideoX2_ = 0;

    Callback callbackPopup_;
    // The reward callback waiting for a video; taken by the network's thread when the reward is
    // earned, so it is shared with the reward handlers rather than reached through this.
    struct PendingVideo {
        std::mutex mutex;
        Callback callback;
    };
    std::shared_ptr<PendingVideo> pendingVideo_ = std::make_shared<PendingVideo>();

    tw::MainThreadQueue* mainThread_ = nullptr;
    int tokenHandler_ = 0;
    int messageHandler_ = 0;

    // Last: an ad's destructor waits for its reward handler to finish.
    std::unique_ptr<tw::Ad> bannerView_;
    std::unique_ptr<tw::Ad> interstitial_;
    std::unique_ptr<tw::Ad> interstitialOpen_;
    std::unique_ptr<tw::Ad> interstitialExit_;
    std::unique_ptr<tw::Ad> rewardInGame_;
    std::unique_ptr<tw::Ad> rewardX2_;
};
