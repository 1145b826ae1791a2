#include "engine/services/local/LocalAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/core/Time.h"
#include "engine/services/local/ServiceOverlay.h"

namespace tw {
namespace {

constexpr double kEpsilon = 1e-9;
constexpr size_t kEventRoom = 16;
constexpr size_t kLineRoom = 160;

// Resolve moves Loading to Loaded or Failed. A full-screen ad goes on to Showing and then Done,
// while a banner stays Loaded even when on screen or hidden.
enum class Phase { Loading, Loaded, Failed, Showing, Done };

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "ad";
}

}  // namespace

// One requested ad; shared by its handle, the network and reward jobs on the worker thread.
struct AdState {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdPosition position = AdPosition::Bottom;
    AdUnitBehaviour behaviour;
    // Decided when the request is made; SettleLoads can still change it while the ad is loading.
    bool willFill = true;
    Phase phase = Phase::Loading;
    // Unscaled engine time at which BeginFrame resolves the request.
    double dueTime = 0;
    double shownAt = 0;
    // Set once by Earn, so an ad pays a single time.
    bool rewarded = false;
    int bannerId = 0;
    bool hidden = false;  // banner taken off screen by the game

    // Guards `alive` and `events` against the reward job running on the worker thread.
    std::mutex callbackMutex;
    // Cleared when the handle is destroyed; the state itself can live longer, held by a reward
    // job.
    bool alive = true;
    AdEvents events;
};

struct LocalAdNetwork::Impl {
    AdNetworkConfig config;
    std::shared_ptr<ServiceOverlay> overlay;
    std::vector<std::shared_ptr<AdState>> ads;  // in request order
    std::vector<RequestRecord> requests;
    std::map<std::string, int, std::less<>> attempts;
    // A main-thread event for the next frame: one of an ad's handlers named by its member (no
    // closure to allocate as ads show and close mid-match), or other work.
    struct PendingEvent {
        std::weak_ptr<AdState> ad;
        std::function<void()> AdEvents::*handler = nullptr;
        bool failedToLoad = false;
        std::function<void()> work;
    };
    std::vector<PendingEvent> pending;
    ScratchBuffers<std::shared_ptr<AdState>> adsScratch;
    ScratchBuffers<PendingEvent> eventsScratch;
    std::shared_ptr<AdState> showing;
    bool initialized = false;
    int nextBannerId = 1;
    std::atomic<int> rewardsEarned{0};
    std::weak_ptr<Impl> self;
    CallbackThread worker;  // last: stops first, while everything its jobs use still exists

    void Post(const std::shared_ptr<AdState>& s, std::function<void()> AdEvents::*handler) {
        pending.push_back({s, handler, false, {}});
    }
    void PostFailedToLoad(const std::shared_ptr<AdState>& s) {
        pending.push_back({s, nullptr, true, {}});
    }
    static void Deliver(PendingEvent& e);
    // Logs the pieces as one line, put together in a kept buffer: an ad shown or closed at the
    // end of a match allocates nothing for its line.
    void LogInfo(std::initializer_list<std::string_view> pieces) {
        logLine.clear();
        for (std::string_view p : pieces)
            logLine += p;
        Log::Info(logLine);
    }
    std::string logLine;
    ServiceOverlay::FullScreenAd view;  // the shown ad's, its strings' room kept

    std::unique_ptr<Ad> Request(AdFormat format, const std::string& unitId, AdPosition position,
                                const AdRequest& request, AdEvents events);
    void Resolve(const std::shared_ptr<AdState>& s);
    void Show(const std::shared_ptr<AdState>& s);
    void ShowBannerView(const std::shared_ptr<AdState>& s);
    void Earn(const std::shared_ptr<AdState>& s);
    void Close(bool force);
    void Click(const std::shared_ptr<AdState>& s);
    void UpdateShowing();
    void Forget(const std::shared_ptr<AdState>& s);
    bool CloseEnabled() const;
};

namespace {

// The handle given to the game. It holds the network weakly, so it may outlive it: Show then does
// nothing and Hide just records the flag.
class LocalAd final : public Ad {
public:
    LocalAd(std::shared_ptr<AdState> state, std::weak_ptr<LocalAdNetwork::Impl> network)
        : state_(std::move(state)), network_(std::move(network)) {}
    ~LocalAd() override {
        {
            // The reward job holds this mutex while it calls the handler, so the destructor waits
            // for a running callback, and a later job finds alive false.
            std::lock_guard lock(state_->callbackMutex);
            state_->alive = false;
            state_->events = {};
        }
        if (auto n = network_.lock()) n->Forget(state_);
    }
    AdFormat format() const override { return state_->format; }
    const std::string& unitId() const override { return state_->unitId; }
    bool IsLoaded() const override { return state_->phase == Phase::Loaded; }
    void Show() override {
        auto n = network_.lock();
        if (!n) return;
        if (state_->format == AdFormat::Banner) {
            // Cleared before the call because ShowBannerView refuses hidden banners. If the banner
            // is still loading, this also lets Resolve show it when it arrives.
            state_->hidden = false;
            n->ShowBannerView(state_);
        } else {
            n->Show(state_);
        }
    }
    void Hide() override {
        if (state_->format != AdFormat::Banner) return;
        // Recorded even before the banner has loaded, so that Resolve does not put it on screen.
        state_->hidden = true;
        if (auto n = network_.lock(); n && n->overlay) n->overlay->HideBanner(state_->bannerId);
    }

private:
    std::shared_ptr<AdState> state_;
    std::weak_ptr<LocalAdNetwork::Impl> network_;
};

}  // namespace

std::unique_ptr<Ad> LocalAdNetwork::Impl::Request(AdFormat format, const std::string& unitId,
                                                  AdPosition position, const AdRequest& request,
                                                  AdEvents events) {
    auto s = std::make_shared<AdState>();
    s->format = format;
    s->unitId = unitId;
    s->position = position;
    // A copy, so later edits to the config do not alter a request already made unless SettleLoads
    // reads it again.
    s->behaviour = config.For(unitId);
    const int attempt = ++attempts[unitId];
    // With failures = 1, the first request gives 1 > 1 and fails, and the second gives 2 > 1 and
    // fills. With fill false no attempt succeeds.
    s->willFill = s->behaviour.fill && attempt > s->behaviour.failures;
    // Even a delay of 0 waits for BeginFrame to resolve it, so no event runs inside the request
    // call.
    s->dueTime = Time::unscaledTime() + s->behaviour.loadDelay;
    s->events = std::move(events);
    if (format == AdFormat::Banner) s->bannerId = nextBannerId++;
    ads.push_back(s);
    requests.push_back({format, unitId, request.testDevices});
    return std::make_unique<LocalAd>(s, self);
}

void LocalAdNetwork::Impl::Deliver(PendingEvent& e) {
    if (e.work) {
        e.work();
        return;
    }
    const std::shared_ptr<AdState> state = e.ad.lock();
    if (!state) return;
    if (e.failedToLoad) {
        // A copy: the handler may destroy the ad (and its events) while it runs.
        std::function<void(const AdError&)> fn;
        {
            std::lock_guard lock(state->callbackMutex);
            if (!state->alive) return;
            fn = state->events.onFailedToLoad;
        }
        if (fn) fn(state->behaviour.error);
        return;
    }
    // Taken out while it runs, as the handler may destroy the ad (and its events); put back
    // when the ad lives on. Moved, not copied: a handler's closure is not copied every event.
    std::function<void()> fn;
    {
        std::lock_guard lock(state->callbackMutex);
        if (!state->alive) return;
        fn = std::move(state->events.*e.handler);
    }
    if (fn) fn();
    std::lock_guard lock(state->callbackMutex);
    if (state->alive && !(state->events.*e.handler)) state->events.*e.handler = std::move(fn);
}

void LocalAdNetwork::Impl::Resolve(const std::shared_ptr<AdState>& s) {
    if (s->willFill) {
        s->phase = Phase::Loaded;
        // A loaded ad's view is built now, a frame of its own, rather than in the one that shows
        // it.
        if (overlay && s->format != AdFormat::Banner) {
            ServiceOverlay::FullScreenAd look;
            look.unitId = s->unitId;
            look.message = s->behaviour.message;
            look.format = s->format;
            overlay->PrepareAd(look);
        }
        Post(s, &AdEvents::onLoaded);
        if (s->format == AdFormat::Banner) ShowBannerView(s);
    } else {
        s->phase = Phase::Failed;
        Log::Info(std::string("Ads: ") + FormatName(s->format) + " " + s->unitId +
                  " failed to load: " + s->behaviour.error.message);
        PostFailedToLoad(s);
    }
}

void LocalAdNetwork::Impl::ShowBannerView(const std::shared_ptr<AdState>& s) {
    if (s->phase != Phase::Loaded || s->hidden || !overlay) return;
    std::weak_ptr<Impl> weakSelf = self;
    std::weak_ptr<AdState> weakAd = s;
    overlay->ShowBanner(s->bannerId, s->behaviour.message, s->position, [weakSelf, weakAd] {
        auto n = weakSelf.lock();
        auto ad = weakAd.lock();
        if (n && ad) n->Click(ad);
    });
}

void LocalAdNetwork::Impl::Show(const std::shared_ptr<AdState>& s) {
    if (s->phase != Phase::Loaded) {
        Log::Warning("Ads: " + s->unitId + " is not loaded and cannot be shown");
        return;
    }
    if (showing) {
        Log::Warning("Ads: " + s->unitId + " cannot be shown while " + showing->unitId +
                     " is on screen");
        return;
    }
    s->phase = Phase::Showing;
    s->shownAt = Time::unscaledTime();
    showing = s;
    // On a phone the ad is another activity in front of the game, which stops; here the game
    // stops the same way, under its own key, until the ad closes.
    Time::RequestTimeScale(Time::kAdScaleKey, 0);
    LogInfo({"Ads: showing ", FormatName(s->format), " ", s->unitId});
    if (overlay) {
        view.unitId = s->unitId;
        view.message = s->behaviour.message;
        view.format = s->format;
        overlay->ShowAd(view);
    }
    Post(s, &AdEvents::onOpened);
    UpdateShowing();
}

void LocalAdNetwork::Impl::Earn(const std::shared_ptr<AdState>& s) {
    if (s->rewarded) return;
    s->rewarded = true;
    ++rewardsEarned;
    LogInfo({"Ads: reward earned on ", s->unitId});
    worker.Post([s, reward = s->behaviour.reward] {
        std::lock_guard lock(s->callbackMutex);
        if (s->alive && s->events.onRewardEarned) s->events.onRewardEarned(reward);
    });
}

// A rewarded ad can be closed at any moment, even before its reward. An interstitial with
// closeAfter = 2 shown at 10 s refuses at 11.5 s and allows it from 12 s.
bool LocalAdNetwork::Impl::CloseEnabled() const {
    if (!showing) return false;
    if (showing->format != AdFormat::Interstitial) return true;
    return Time::unscaledTime() - showing->shownAt + kEpsilon >= showing->behaviour.closeAfter;
}

void LocalAdNetwork::Impl::Close(bool force) {
    if (!showing) return;
    if (!force && !CloseEnabled()) return;
    auto s = showing;
    showing.reset();
    Time::EndTimeScale(Time::kAdScaleKey);
    s->phase = Phase::Done;
    if (overlay) overlay->HideAd();
    LogInfo({"Ads: closed ", FormatName(s->format), " ", s->unitId});
    // The close handler may destroy the ad, after which its reward is not reported: let the
    // worker hand over an earned reward first, as phone networks report it before the close.
    if (s->rewarded) worker.WaitIdle();
    Post(s, &AdEvents::onClosed);
}

void LocalAdNetwork::Impl::Click(const std::shared_ptr<AdState>& s) {
    LogInfo({"Ads: ", s->unitId, " tapped; the advertiser's page would open"});
    if (s->format == AdFormat::Banner) {
        // A banner opens the advertiser's page over the app; returning closes it.
        Post(s, &AdEvents::onOpened);
        Post(s, &AdEvents::onLeftApplication);
        Post(s, &AdEvents::onClosed);
    } else {
        Post(s, &AdEvents::onLeftApplication);
    }
}

// Refreshes the countdown, progress and close button of the ad on screen, and earns the reward
// once its time is up. Runs every BeginFrame, and directly from Show and WatchToEnd.
void LocalAdNetwork::Impl::UpdateShowing() {
    if (!showing) return;
    const double elapsed = Time::unscaledTime() - showing->shownAt;
    std::string status;
    // Stays -1 for an interstitial, which has no reward to count towards.
    float progress = -1;
    if (showing->format == AdFormat::Rewarded) {
        const double total = showing->behaviour.rewardSeconds;
        // A total of 0 counts as finished, which avoids dividing by zero. Otherwise 2 s into a 5 s
        // video gives 0.4, capped at 1.
        progress = total <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed / total));
        const double left = showing->behaviour.rewardSeconds - elapsed;
        // Done before the status is built, so this same update already reads "Reward earned". The
        // countdown rounds up: 2.3 s left shows "Reward in 3".
        if (!showing->rewarded && left <= kEpsilon) Earn(showing);
        status = showing->rewarded
                     ? "Reward earned"
                     : "Reward in " + std::to_string(static_cast<int>(std::ceil(left - kEpsilon)));
    } else {
        // With closeAfter = 2, half a second in leaves 1.5 and shows "Close in 2"; the status is
        // empty once the wait is over.
        const double left = showing->behaviour.closeAfter - elapsed;
        if (left > kEpsilon)
            status = "Close in " + std::to_string(static_cast<int>(std::ceil(left - kEpsilon)));
    }
    if (overlay) overlay->UpdateAd(status, CloseEnabled(), showing->rewarded ? 1.f : progress);
}

void LocalAdNetwork::Impl::Forget(const std::shared_ptr<AdState>& s) {
    if (showing == s) {
        showing.reset();
        Time::EndTimeScale(Time::kAdScaleKey);
        if (overlay) overlay->HideAd();
    }
    if (s->format == AdFormat::Banner && overlay) overlay->HideBanner(s->bannerId);
    std::erase(ads, s);
}

// ---------------------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(AdNetworkConfig config, std::shared_ptr<ServiceOverlay> overlay)
    : impl_(std::make_shared<Impl>()) {
    impl_->config = std::move(config);
    impl_->overlay = std::move(overlay);
    impl_->self = impl_;
    // The shown ad's buttons answer whichever ad is on screen: set once, not with every show.
    if (impl_->overlay) {
        std::weak_ptr<Impl> weakSelf = impl_;
        impl_->overlay->SetAdHandlers(
            [weakSelf] {
                if (auto n = weakSelf.lock()) n->Close(false);
            },
            [weakSelf] {
                auto n = weakSelf.lock();
                if (n && n->showing) n->Click(n->showing);
            });
    }
    impl_->pending.reserve(kEventRoom);
    impl_->logLine.reserve(kLineRoom);
    impl_->view.unitId.reserve(kLineRoom);
    impl_->view.message.reserve(kLineRoom);
}

LocalAdNetwork::~LocalAdNetwork() {
    if (impl_->showing) Time::EndTimeScale(Time::kAdScaleKey);
    if (impl_->overlay) {
        impl_->overlay->HideAd();
        impl_->overlay->SetAdHandlers({}, {});
        for (auto& s : impl_->ads)
            if (s->format == AdFormat::Banner) impl_->overlay->HideBanner(s->bannerId);
    }
    impl_->worker.WaitIdle();
}

void LocalAdNetwork::Initialize(const std::string& appId, std::function<void()> onDone) {
    Log::Info("Ads: initialized for app " + appId);
    impl_->initialized = true;
    if (onDone) impl_->pending.push_back({{}, nullptr, false, std::move(onDone)});
}

std::unique_ptr<Ad> LocalAdNetwork::RequestBanner(const std::string& unitId, AdPosition position,
                                                  const AdRequest& request, AdEvents events) {
    return impl_->Request(AdFormat::Banner, unitId, position, request, std::move(events));
}

std::unique_ptr<Ad> LocalAdNetwork::RequestInterstitial(const std::string& unitId,
                                                        const AdRequest& request, AdEvents events) {
    return impl_->Request(AdFormat::Interstitial, unitId, AdPosition::Bottom, request,
                          std::move(events));
}

std::unique_ptr<Ad> LocalAdNetwork::RequestRewarded(const std::string& unitId,
                                                    const AdRequest& request, AdEvents events) {
    return impl_->Request(AdFormat::Rewarded, unitId, AdPosition::Bottom, request,
                          std::move(events));
}

std::string LocalAdNetwork::DeviceId() const {
    return "TUMBLEWELD-LOCAL-DEVICE";
}

void LocalAdNetwork::BeginFrame() {
    const double now = Time::unscaledTime();
    // Held: a handler run below may take the network down.
    const std::shared_ptr<Impl> impl = impl_;
    {
        // Copies: resolving may not change the list, but handlers run below may. Kept buffers
        // make them without allocating.
        auto ads = impl->adsScratch.Take();
        ads->assign(impl->ads.begin(), impl->ads.end());
        for (auto& s : *ads)
            if (s->phase == Phase::Loading && s->dueTime <= now + kEpsilon) impl->Resolve(s);
    }
    impl->UpdateShowing();
    // Events posted by these handlers wait for the next frame.
    auto events = impl->eventsScratch.Take();
    // Both lists the events alternate between keep room, so that an ad shown or closed in the
    // middle of a match posts its events without allocating.
    if (events->capacity() < kEventRoom) events->reserve(kEventRoom);
    events->swap(impl->pending);
    for (auto& e : *events)
        Impl::Deliver(e);
    // A reward earned above, or in the last frame, has been reported by the worker before this
    // frame's main-thread work runs, however the threads were scheduled.
    impl->worker.WaitIdle();
}

// Edits apply to requests made afterwards, since each request copies its behaviour.
AdNetworkConfig& LocalAdNetwork::config() {
    return impl_->config;
}
bool LocalAdNetwork::initialized() const {
    return impl_->initialized;
}

// Brings the due time forward to now; the loads then finish in the next BeginFrame with the
// outcome already decided for them.
void LocalAdNetwork::FinishPendingLoads() {
    const double now = Time::unscaledTime();
    for (auto& s : impl_->ads)
        if (s->phase == Phase::Loading) s->dueTime = std::min(s->dueTime, now);
}

void LocalAdNetwork::SettleLoads(const std::string& unitId, bool fill) {
    const double now = Time::unscaledTime();
    for (auto& s : impl_->ads)
        if (s->phase == Phase::Loading && s->unitId == unitId) {
            // Read again so that an error or reward edited since the request takes effect; the
            // fill argument then overrides the configured outcome.
            s->behaviour = impl_->config.For(unitId);
            s->willFill = fill;
            s->dueTime = std::min(s->dueTime, now);
        }
}

bool LocalAdNetwork::IsShowing() const {
    return impl_->showing != nullptr;
}

std::optional<std::string> LocalAdNetwork::showingUnitId() const {
    if (!impl_->showing) return std::nullopt;
    return impl_->showing->unitId;
}

std::optional<AdFormat> LocalAdNetwork::showingFormat() const {
    if (!impl_->showing) return std::nullopt;
    return impl_->showing->format;
}

// Moves the start time back so the video counts as fully watched: at 10 s with rewardSeconds = 5,
// shownAt becomes 5 and nothing is left to wait. The callback may still be running on the worker
// when this returns.
void LocalAdNetwork::WatchToEnd() {
    auto& s = impl_->showing;
    if (!s || s->format != AdFormat::Rewarded) return;
    s->shownAt = Time::unscaledTime() - s->behaviour.rewardSeconds;
    impl_->UpdateShowing();
}

bool LocalAdNetwork::HandleBack() {
    if (!impl_->showing) return false;
    impl_->Close(false);  // refused while the close button does not work yet
    return true;
}

void LocalAdNetwork::CloseShowing() {
    impl_->Close(true);
}

void LocalAdNetwork::ClickShowing() {
    if (impl_->showing) impl_->Click(impl_->showing);
}

// Taps one banner at most, the earliest requested that is loaded and not hidden. It works without
// an overlay.
void LocalAdNetwork::ClickBanner(const std::string& unitId) {
    for (auto& s : impl_->ads)
        if (s->format == AdFormat::Banner && s->unitId == unitId && s->phase == Phase::Loaded &&
            !s->hidden) {
            impl_->Click(s);
            return;
        }
}

bool LocalAdNetwork::closeEnabled() const {
    return impl_->CloseEnabled();
}
// Covers reward callbacks; events in pending still need a BeginFrame.
void LocalAdNetwork::WaitForCallbacks() {
    impl_->worker.WaitIdle();
}
std::thread::id LocalAdNetwork::workerThreadId() const {
    return impl_->worker.id();
}

// Holds every request, including those that failed or whose ad is gone. A new request can move the
// elements, so do not keep references to them.
const std::vector<LocalAdNetwork::RequestRecord>& LocalAdNetwork::requests() const {
    return impl_->requests;
}

int LocalAdNetwork::RequestCount(const std::string& unitId) const {
    return static_cast<int>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(),
                      [&](const RequestRecord& r) { return r.unitId == unitId; }));
}

// Counted when the reward is earned, possibly before the worker has called the handler, and even
// if there is none.
int LocalAdNetwork::RewardsEarned() const {
    return impl_->rewardsEarned.load();
}

}  // namespace tw
