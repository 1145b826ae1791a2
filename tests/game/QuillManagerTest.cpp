// The ad and analytics gateway on the local platform services: slot loading and retries, every
// show operation with its callbacks and analytics events, rewards handed over from the network's
// thread, the remote "ShowOpenAds" switch and the test-device switch.
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/local/LocalAdNetwork.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/services/local/LocalRemoteConfig.h"
#include "engine/services/local/LocalSocialAppEvents.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "game/services/AdsManger.h"
#include "game/services/IAPManager.h"
#include "game/services/QuillManager.h"
#include "game/services/ServiceManagers.h"

using namespace tw;

namespace {

// Distinct ids per slot, two per list, so each request can be told apart.
QuillSetting TwoIdSetting(bool isTestDevice) {
    QuillSetting s;
    // True makes the ad requests carry test device ids and keeps analytics silent; tests that
    // check analytics events therefore pass false.
    s.isTestDevice = isTestDevice;
    s.appId = "ca-app-pub-3940256099942544~0000000001";
    s.banners = {"banner-a", "banner-b"};
    s.popupExits = {"exit-a", "exit-b"};
    s.popups = {"popup-a", "popup-b"};
    s.openPopups = {"open-a", "open-b"};
    s.videos = {"video-a", "video-b"};
    s.x2Videos = {"x2-a", "x2-b"};
    return s;
}

// Keeps the order of the events, so a test can compare the whole sequence and also catch an event
// it did not expect.
std::vector<std::string> Names(const std::vector<LocalAnalytics::Event>& events) {
    std::vector<std::string> names;
    for (const auto& e : events)
        names.push_back(e.name);
    return names;
}

// A headless app (with the local services TestApp installs) and the manager's helpers.
struct Rig {
    // Adds the manager with `setting`; its first frame runs on the next Step.
    QuillManager& Add(const QuillSetting& setting) {
        // AddComponent already makes the manager the instance, but it requests no ads before its
        // first frame. Setting quillSetting after the component is added is therefore early
        // enough, provided no Step comes in between.
        QuillManager& q = GameObject::Create("QuillManager").AddComponent<QuillManager>();
        q.quillSetting = setting;
        return q;
    }

    // Starts the manager, lets the analytics check and the fetch answer and every slot load.
    QuillManager& StartLoaded(bool isTestDevice = false) {
        QuillManager& q = Add(TwoIdSetting(isTestDevice));
        // The first frame sends the ad requests, Settle brings in the analytics and remote config
        // answers, FinishAdLoads completes the loads and the last steps deliver the results. Unit
        // failures and remote values have to be set up before this call.
        app.Step();
        Settle();
        controls.FinishAdLoads();
        app.Step(2);
        return q;
    }

    // Lets the services' threads answer and their answers reach the main thread.
    void Settle() {
        // One round is not enough, because the answers form a chain: the dependency check must
        // reach the main thread before the fetch is started, and the fetch result then needs a
        // worker and a frame of its own.
        for (int i = 0; i < 3; ++i) {
            controls.WaitForWorkers();
            app.Step();
        }
    }

    std::vector<std::string> AnalyticsNames() const { return Names(controls.analytics().events()); }

    // Declared before controls, which is built from the app's engine and must be destroyed before
    // it.
    TestApp app;
    ServiceControls controls{app.engine()};
};

// Inheriting the rig lets these tests use app and controls directly. Tests that loop over cases
// are plain TESTs with their own Rig per case, so no requests or events carry over from one case
// to the next.
class QuillManagerTest : public ::testing::Test, protected Rig {};

// Runs its work once, in its Update: after the frame's turn of the main-thread queue.
struct RunInUpdate : Behaviour {
    std::function<void()> work;
    void Update() override {
        // The work is taken out of the field before it runs, so later updates find it empty and do
        // nothing.
        if (auto w = std::exchange(work, nullptr)) w();
    }
};

TEST_F(QuillManagerTest, FirstFrameInitializesAdsAndRequestsSixSlotsInOrder) {
    QuillManager& q = Add(TwoIdSetting(true));
    EXPECT_TRUE(controls.ads().requests().empty()) << "nothing is requested before the first frame";
    app.Step();
    EXPECT_TRUE(q.isNewUser);
    EXPECT_TRUE(controls.ads().initialized());
    EXPECT_TRUE(
        app.log().Contains("Ads: initialized for app ca-app-pub-3940256099942544~0000000001"));

    struct Want {
        AdFormat format;
        const char* unit;
    };
    // The order is part of the check: the open interstitial is requested first and the exit one
    // last. Each slot starts with the first id of its own list.
    const std::vector<Want> want = {
        {AdFormat::Interstitial, "open-a"},  {AdFormat::Rewarded, "video-a"},
        {AdFormat::Rewarded, "x2-a"},        {AdFormat::Banner, "banner-a"},
        {AdFormat::Interstitial, "popup-a"}, {AdFormat::Interstitial, "exit-a"}};
    const auto& got = controls.ads().requests();
    // Stops the test on a wrong count, as the loop below would otherwise read past the end of the
    // shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].format, want[i].format) << i;
        EXPECT_EQ(got[i].unitId, want[i].unit) << i;
        // Test devices: the simulator marker and this device's id.
        EXPECT_EQ(got[i].testDevices,
                  (std::vector<std::string>{"SIMULATOR", controls.ads().DeviceId()}))
            << i;
    }
}

TEST_F(QuillManagerTest, LiveDeviceRequestsCarryNoTestDevices) {
    Add(TwoIdSetting(false));
    app.Step();
    // The count is asserted first, because with no requests the loop would pass without checking
    // anything.
    ASSERT_EQ(controls.ads().requests().size(), 6u);
    for (const auto& r : controls.ads().requests())
        EXPECT_TRUE(r.testDevices.empty()) << r.unitId;
}

TEST_F(QuillManagerTest, EachSlotMovesToItsNextIdWhenALoadFails) {
    // count is the slot's index into its id list. A failed load moves it from 0 to 1. Banner,
    // in-game, video and x2 set it back to 0 once an ad loads, so their next request starts with
    // the first id; open and exit keep 1, the index of the id that loaded.
    struct Slot {
        const char* first;
        const char* second;
        std::function<bool(const QuillManager&)> loaded;
        std::function<int(const QuillManager&)> count;
        int countAfterLoad;  // slots without load handling keep the index of the id that loaded
    };
    const std::vector<Slot> slots = {
        {"banner-a", "banner-b", [](const QuillManager& q) { return q.IsBannerLoaded(); },
         [](const QuillManager& q) { return q.countBanner(); }, 0},
        {"open-a", "open-b", [](const QuillManager& q) { return q.IsPopupOpenLoaded(); },
         [](const QuillManager& q) { return q.countPopupOpen(); }, 1},
        {"popup-a", "popup-b", [](const QuillManager& q) { return q.IsPopupInGameLoaded(); },
         [](const QuillManager& q) { return q.countPopupInGame(); }, 0},
        {"exit-a", "exit-b", [](const QuillManager& q) { return q.IsPopupExitLoaded(); },
         [](const QuillManager& q) { return q.countPopupExit(); }, 1},
        {"video-a", "video-b", [](const QuillManager& q) { return q.IsRewardInGameLoaded(); },
         [](const QuillManager& q) { return q.countVideoInGame(); }, 0},
        {"x2-a", "x2-b", [](const QuillManager& q) { return q.IsRewardX2Loaded(); },
         [](const QuillManager& q) { return q.countVideoX2(); }, 0},
    };
    // Set before the manager is added, since the first frame already sends the requests that must
    // fail.
    for (const Slot& s : slots)
        controls.MakeAdUnitFail(s.first);
    QuillManager& q = Add(TwoIdSetting(true));
    app.Step();  // requests
    app.Step();  // the first ids fail; the second ids are requested
    controls.FinishAdLoads();
    app.Step(2);
    for (const Slot& s : slots) {
        EXPECT_EQ(controls.ads().RequestCount(s.first), 1) << s.first;
        EXPECT_EQ(controls.ads().RequestCount(s.second), 1) << s.second;
        EXPECT_TRUE(s.loaded(q)) << s.second;
        EXPECT_EQ(s.count(q), s.countAfterLoad) << s.second;
    }
}

TEST_F(QuillManagerTest, TwoFailingBannerIdsMakeExactlyTwoRequests) {
    controls.MakeAdUnitFail("banner-a");
    controls.MakeAdUnitFail("banner-b");
    QuillManager& q = Add(TwoIdSetting(true));
    app.RunFor(3);
    EXPECT_EQ(controls.ads().RequestCount("banner-a"), 1);
    EXPECT_EQ(controls.ads().RequestCount("banner-b"), 1);
    EXPECT_FALSE(q.IsBannerLoaded());
    // banner-a fails and moves the index to 1; banner-b fails and there is no further id, so the
    // index stays at 1 and the retries end. Going back to the start here would ask the network
    // over and over.
    EXPECT_EQ(q.countBanner(), 1);
    app.RunFor(5);
    EXPECT_EQ(controls.ads().RequestCount("banner-a") + controls.ads().RequestCount("banner-b"), 2)
        << "no further banner request until one closes";
}

TEST_F(QuillManagerTest, BannerEventsAreLoggedAndItsCloseRecreatesItWithTheFirstId) {
    controls.MakeAdUnitFail("banner-a");
    QuillManager& q = Add(TwoIdSetting(true));
    app.Step(2);  // banner-a fails at once; banner-b is requested
    EXPECT_EQ(q.countBanner(), 1);
    controls.FinishAdLoads();
    app.Step(2);
    ASSERT_TRUE(q.IsBannerLoaded());
    // The successful load of banner-b sets the index back to 0, which is why the close below asks
    // for banner-a and not for the id that was showing.
    EXPECT_EQ(q.countBanner(), 0);
    // Lets banner-a load from now on, so that the banner made after the close can be seen to load
    // as well.
    controls.MakeAdUnitFill("banner-a");
    // A tap opens the advertiser's page and returns: opened, leaving, closed.
    controls.ads().ClickBanner("banner-b");
    app.Step();
    EXPECT_TRUE(app.log().Contains("HandleAdOpened event received"));
    EXPECT_TRUE(app.log().Contains("HandleAdLeavingApplication event received"));
    // Two requests for banner-a: the one that failed at the start and the one made when the banner
    // closed.
    EXPECT_EQ(controls.ads().RequestCount("banner-a"), 2);
    app.Step(2);
    EXPECT_TRUE(q.IsBannerLoaded());
}

TEST_F(QuillManagerTest, OpenAdsSwitchedOffRemotelySkipsTheOpenInterstitial) {
    // The value has to be on the server before StartLoaded, because the fetch happens during the
    // start.
    controls.SetRemoteConfigValue("ShowOpenAds", 0);
    QuillManager& q = StartLoaded();
    // The ad is loaded, so the refusal below can only come from the switch.
    ASSERT_TRUE(q.IsPopupOpenLoaded());
    EXPECT_EQ(q.dependencyStatus(), DependencyStatus::Available);
    EXPECT_EQ(q.ShowOpenAds, 0);
    int calls = 0;
    EXPECT_FALSE(q.ShowPopupOpen([&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "the callback runs at once";
    EXPECT_FALSE(q.HasPendingPopupCallback());
    EXPECT_FALSE(controls.AdShowing());
    // With the switch off not even the call is logged, unlike a request for an interstitial that
    // has not loaded.
    EXPECT_TRUE(controls.analytics().EventsNamed("CallPopupOpen").empty());
    EXPECT_TRUE(controls.analytics().EventsNamed("ShowPopupOpen").empty());
}

// The callback of a shown interstitial is held until the ad closes, then runs once. The return
// value tells the caller which case it is in: true for shown, false when the callback has already
// run.
TEST_F(QuillManagerTest, OpenInterstitialShowsWithTheDefaultSwitchAndCallsBackOnClose) {
    QuillManager& q = StartLoaded();
    EXPECT_EQ(q.ShowOpenAds, 1) << "the default when the server has no value";
    int calls = 0;
    EXPECT_TRUE(q.ShowPopupOpen([&] { ++calls; }));
    EXPECT_EQ(controls.ShowingAdUnit(), std::optional<std::string>("open-a"));
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"CallPopupOpen", "ShowPopupOpen"}));
    app.Step(2);
    EXPECT_EQ(calls, 0) << "not before the ad closes";
    controls.CloseAdEarly();
    app.Step();
    EXPECT_EQ(calls, 1);
    app.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(controls.ads().RequestCount("open-a"), 1) << "shown at most once per run";
    // The open slot is not requested again after its close, so this second call finds nothing
    // loaded and runs the callback at once, taking the count from 1 to 2.
    EXPECT_FALSE(q.ShowPopupOpen([&] { ++calls; }));
    EXPECT_EQ(calls, 2);
}

TEST(QuillManagerRemoteConfig, OpenSwitchStaysOffUntilTheDependenciesAreConfirmed) {
    struct Case {
        DependencyStatus status;
        bool fetchFails;
        int showOpenAds;
    };
    for (const Case& c : {Case{DependencyStatus::UnavailableMissing, false, 0},
                          Case{DependencyStatus::Available, true, 1}}) {
        Rig rig;
        // The server says 0 in both cases. When the fetch fails the switch still becomes 1, which
        // shows that the value comes from the default and not from the server.
        rig.controls.SetRemoteConfigValue("ShowOpenAds", 0);
        rig.controls.SetAnalyticsDependencyStatus(c.status);
        rig.controls.SetRemoteConfigFetchFails(c.fetchFails);
        QuillManager& q = rig.Add(TwoIdSetting(true));
        // The switch is 0 until the dependency check answers, so an open ad asked for in the very
        // first moments is not shown.
        EXPECT_EQ(q.ShowOpenAds, 0);
        rig.app.Step();
        rig.Settle();
        EXPECT_EQ(q.dependencyStatus(), c.status);
        EXPECT_EQ(q.ShowOpenAds, c.showOpenAds);
        // Tells a switch that stayed off from one that was fetched as 0: with missing dependencies
        // no fetch is made at all, while a failed fetch still counts as one.
        EXPECT_EQ(rig.controls.remoteConfig().fetchCount(),
                  c.status == DependencyStatus::Available ? 1 : 0);
    }
}

// Whichever comes first, close or leaving the app, runs the callback and clears it. Closing also
// requests the slot again, so that the next show has an ad.
TEST_F(QuillManagerTest, InGameInterstitialCallsBackOnCloseOrLeaveAndReloads) {
    QuillManager& q = StartLoaded();
    int calls = 0;
    EXPECT_TRUE(q.ShowPopupInGame([&] { ++calls; }));
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"CallPopupInGame", "ShowPopupInGame"}));
    controls.CloseAdEarly();
    app.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(controls.ads().RequestCount("popup-a"), 2) << "requested again with the first id";
    controls.FinishAdLoads();
    app.Step(2);
    ASSERT_TRUE(q.IsPopupInGameLoaded());

    // Leaving the app through the ad also ends the wait; the later close runs nothing more.
    EXPECT_TRUE(q.ShowPopupInGame([&] { ++calls; }));
    // The tap leaves the app, which takes the count from 1 to 2 while the ad is still open. The
    // close that follows finds no callback left, so the count stays at 2.
    controls.ClickAd();
    app.Step();
    EXPECT_EQ(calls, 2);
    controls.CloseAdEarly();
    app.Step();
    EXPECT_EQ(calls, 2);
}

// The game must go on when there is no ad, so a call that cannot show one returns false and runs
// the callback before returning.
TEST_F(QuillManagerTest, UnloadedInterstitialsRunTheCallbackAtOnce) {
    for (const char* unit : {"popup-a", "popup-b", "exit-a", "exit-b"})
        controls.MakeAdUnitFail(unit);
    QuillManager& q = StartLoaded();
    int calls = 0;
    EXPECT_FALSE(q.ShowPopupInGame([&] { ++calls; }));
    EXPECT_FALSE(q.ShowPopupExit([&] { ++calls; }));
    // An empty callback is accepted: nothing is run and the count stays at 2.
    EXPECT_FALSE(q.ShowPopupInGame({}));  // no callback at all
    EXPECT_EQ(calls, 2);
    // The Call events record every attempt; the matching Show events are missing because no ad
    // appeared.
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"CallPopupInGame", "CallPopupExit", "CallPopupInGame"}));
}

// When the exit ad is shown the callback does not run, not even on close, so a caller cannot rely
// on it after a true result. The slot is not loaded again either.
TEST_F(QuillManagerTest, ExitInterstitialHasNoCloseHandling) {
    QuillManager& q = StartLoaded();
    int calls = 0;
    EXPECT_TRUE(q.ShowPopupExit([&] { ++calls; }));
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"CallPopupExit", "ShowPopupExit"}));
    controls.CloseAdEarly();
    app.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(controls.ads().RequestCount("exit-a"), 1) << "never requested again after a show";
}

TEST_F(QuillManagerTest, RewardEarnedOnTheNetworkThreadRunsOnTheMainThread) {
    QuillManager& q = StartLoaded();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> ranOn;
    int calls = 0;
    q.ShowRewardInGame([&] {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(controls.ShowingAdUnit(), std::optional<std::string>("video-a"));
    // For rewarded videos the Show event comes before the Call event, the reverse of the
    // interstitials.
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"ShowRewardInGame", "CallRewardInGame"}));
    controls.WatchRewardedAdToEnd(false);  // the network's thread has reported the reward
    EXPECT_EQ(calls, 0) << "queued for the main thread, not run on the network's thread";
    // The pending callback is handed over together with the reward, so it is no longer pending
    // although it has not run yet. A close arriving in between has nothing to cancel.
    EXPECT_FALSE(q.HasPendingVideoCallback());
    app.Step();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(ranOn.has_value());
    EXPECT_EQ(*ranOn, mainThread);
    EXPECT_NE(*ranOn, controls.ads().workerThreadId());
    // The watched video is counted in the same main-thread turn as the callback, and the count is
    // also saved in the preferences.
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsManger::KEY_WATCH_VIDEO), 1);

    controls.CloseAdEarly();
    app.Step(3);
    EXPECT_EQ(calls, 1) << "closing after the reward runs nothing more";
    EXPECT_EQ(controls.ads().RequestCount("video-a"), 2) << "reloaded with the first id";
}

TEST_F(QuillManagerTest, RewardWaitingInTheQueueRunsNothingOnceTheManagerIsGone) {
    QuillManager& q = StartLoaded();
    int calls = 0;
    q.ShowRewardInGame([&] { ++calls; });
    // A Ref turns false once its object is destroyed, so it can be asked after the manager is
    // gone. The plain reference q must not be used after that point.
    const Ref<QuillManager> manager(q);
    // In one frame, after the queue's turn: the network reports the reward (its hand-over now
    // waits in the queue for the next frame) and the manager is destroyed at the frame's end.
    bool ran = false;
    // This has to happen inside an Update. Done from the test body, the next frame would take its
    // queue turn first, with the manager still alive, and the reward would be paid.
    GameObject::Create("Runner").AddComponent<RunInUpdate>().work = [&] {
        controls.WatchRewardedAdToEnd(false);
        Destroy(manager->gameObject());
        ran = true;
    };
    app.Step();
    // Makes sure the runner did its work; otherwise the zero counts below would prove nothing.
    ASSERT_TRUE(ran);
    EXPECT_FALSE(manager);
    app.Step(3);
    EXPECT_EQ(calls, 0) << "the caller's work is dropped with the manager";
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 0);
}

// The close must not throw away a reward already earned, even though the ad object is gone by the
// time the hand-over runs on the main thread.
TEST_F(QuillManagerTest, VideoClosedInTheFrameItsRewardIsEarnedStillPays) {
    QuillManager& q = StartLoaded();
    int calls = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Even rounds use the in-game slot and odd rounds the x2 slot, so both are covered five
        // times.
        const bool x2 = i % 2 == 1;
        ASSERT_TRUE(x2 ? q.IsRewardX2Loaded() : q.IsRewardInGameLoaded());
        if (x2)
            q.ShowRewardX2([&] { ++calls; });
        else
            q.ShowRewardInGame([&] { ++calls; });
        // The countdown ends and the player closes the video before the next frame; the close
        // re-requests the slot and so destroys the ad.
        controls.ads().WatchToEnd();
        controls.CloseAdEarly();
        app.Step(2);
        // After round i there must be exactly i + 1 payments: fewer means a lost reward, more
        // means one paid twice. The watched-video count covers both slots together.
        EXPECT_EQ(calls, i + 1);
        EXPECT_EQ(AdsManger::Instance().CountClickVideo(), i + 1);
        // Loads the slot that the close requested again, so it is ready when its turn comes two
        // rounds later.
        controls.FinishAdLoads();
        app.Step(2);
    }
}

TEST_F(QuillManagerTest, ClosingARewardedVideoEarlyEarnsNothing) {
    QuillManager& q = StartLoaded();
    int calls = 0;
    q.ShowRewardX2([&] { ++calls; });
    EXPECT_EQ(controls.ShowingAdUnit(), std::optional<std::string>("x2-a"));
    app.Step(10);
    controls.CloseAdEarly();
    app.Step();
    // Gives a late reward from the network's thread the chance to arrive before the zero counts
    // are checked; without the wait the test could pass too early.
    controls.WaitForWorkers();
    app.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(controls.ads().RewardsEarned(), 0);
    EXPECT_EQ(AdsManger::Instance().CountClickVideo(), 0);
    // An early close still requests the slot again, starting from its first id, so the player can
    // try once more.
    EXPECT_EQ(controls.ads().RequestCount("x2-a"), 2);
    EXPECT_EQ(q.countVideoX2(), 0);
}

// When a slot has no video, the other slot's ad is shown in its place and pays the caller's
// callback. The events keep the name of the slot that was asked for, and that slot is requested
// again.
TEST(QuillManagerBackup, MissingVideoFallsBackToTheOtherSlot) {
    struct Case {
        const char* name;
        std::vector<const char*> failing;
        std::function<void(QuillManager&, QuillManager::Callback)> show;
        const char* shownUnit;
        std::vector<std::string> events;
        const char* rerequested;
    };
    const std::vector<Case> cases = {
        {"in-game from x2",
         {"video-a", "video-b"},
         [](QuillManager& q, QuillManager::Callback cb) { q.ShowRewardInGame(std::move(cb)); },
         "x2-a",
         {"ShowRewardBackupInGame", "CallRewardInGame"},
         "video-a"},
        {"x2 from in-game",
         {"x2-a", "x2-b"},
         [](QuillManager& q, QuillManager::Callback cb) { q.ShowRewardX2(std::move(cb)); },
         "video-a",
         {"ShowRewardBackupX2", "CallRewardX2"},
         "x2-a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ServiceControls& ctl = rig.controls;
        TestApp& local = rig.app;
        for (const char* unit : c.failing)
            ctl.MakeAdUnitFail(unit);
        QuillManager& q = rig.Add(TwoIdSetting(false));
        local.Step();
        ctl.FinishAdLoads();
        local.Step(3);
        // Taken just before the show, so the check below counts the request made by the show
        // itself and not the ones that failed during the start.
        const int before = ctl.ads().RequestCount(c.rerequested);
        // Lets the missing slot's first id load again, as it would otherwise fail like before.
        ctl.MakeAdUnitFill(c.rerequested, 1);

        int calls = 0;
        c.show(q, [&] { ++calls; });
        EXPECT_EQ(ctl.ShowingAdUnit(), std::optional<std::string>(c.shownUnit));
        EXPECT_EQ(Names(ctl.analytics().events()), c.events);
        // Checked without a step in between: the new request goes out within the show call, not
        // when the borrowed ad closes.
        EXPECT_EQ(ctl.ads().RequestCount(c.rerequested), before + 1)
            << "a new request with the first id of the missing slot";
        ctl.WatchRewardedAdToEnd();
        local.Step();
        EXPECT_EQ(calls, 1);
    }
}

// A missing interstitial runs its callback at once, but a missing video must not, because the
// callback is what gives the player the reward.
TEST_F(QuillManagerTest, NeitherVideoLoadedShowsNothingAndNeverCallsBack) {
    for (const char* unit : {"video-a", "video-b", "x2-a", "x2-b"})
        controls.MakeAdUnitFail(unit);
    QuillManager& q = StartLoaded();
    int calls = 0;
    q.ShowRewardInGame([&] { ++calls; });
    q.ShowRewardX2([&] { ++calls; });
    EXPECT_FALSE(controls.AdShowing());
    // The callbacks are dropped and not kept, so a video watched later cannot pay for these two
    // calls.
    EXPECT_FALSE(q.HasPendingVideoCallback());
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"CallRewardInGame", "CallRewardX2"}));
    app.RunFor(3);
    EXPECT_EQ(calls, 0);
}

// Calls every kind of logging on a test device, directly and through two shows, and expects
// silence from both the analytics and the social events.
TEST_F(QuillManagerTest, TestDeviceSendsNoAnalytics) {
    QuillManager& q = StartLoaded(true);
    q.LogAds("Level 3");
    q.LogBehaviour("event_open_shop", {"bt_shop", 1});
    q.LogNewUser("event_start_game", {"bt_play", 1});
    q.SetUserLevel(4);
    q.ShowPopupInGame({});
    q.ShowRewardInGame({});
    EXPECT_TRUE(controls.analytics().events().empty());
    EXPECT_TRUE(controls.analytics().userProperties().empty());
    EXPECT_EQ(controls.socialEvents().EventCount("event_open_shop"), 0);
    EXPECT_EQ(controls.socialEvents().EventCount("event_start_game"), 0);
}

TEST_F(QuillManagerTest, LiveDeviceEventsReachTheAnalyticsLog) {
    QuillManager& q = Add(TwoIdSetting(false));
    // isNewUser is set in the first frame, so this call logs nothing. The same call after the
    // start is the one counted below, which is why event_start_game is expected once.
    q.LogNewUser("event_start_game", {"bt_play", 1});  // before the first frame: not a new user yet
    app.Step();
    Settle();
    q.LogAds("Level 3");
    q.LogBehaviour("event_open_shop", {"bt_shop", 1});
    q.LogNewUser("event_start_game", {"bt_play", 1});
    q.SetUserLevel(4);

    const auto events = controls.analytics().events();
    ASSERT_EQ(Names(events),
              (std::vector<std::string>{"Level 3", "event_open_shop", "event_start_game"}));
    EXPECT_TRUE(events[0].params.empty());
    // LogBehaviour puts a level parameter ahead of the one the caller passes, so one argument
    // gives two parameters. LogAds sends the bare name with none.
    ASSERT_EQ(events[1].params.size(), 2u);
    EXPECT_EQ(events[1].params[0].name, "level");
    EXPECT_EQ(events[1].params[0].value, 0);
    EXPECT_EQ(events[1].params[1].name, "bt_shop");
    EXPECT_EQ(events[1].params[1].value, 1);
    EXPECT_EQ(controls.socialEvents().EventCount("event_open_shop"), 1);
    EXPECT_EQ(controls.socialEvents().ValueSum("event_open_shop"), 1.0);
    EXPECT_EQ(controls.socialEvents().EventCount("event_start_game"), 1);
    const auto props = controls.analytics().userProperties();
    EXPECT_EQ(props.at(std::string(kUserPropertySignUpMethod)), "Google");
    // The level is passed as a number but stored as text, as user properties are strings here.
    EXPECT_EQ(props.at("user_level"), "4");

    // The developer's log file in the data folder.
    std::ifstream in(std::filesystem::path(app.dataDir()) / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"name\":\"Level 3\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"name\":\"event_open_shop\""), std::string::npos);
    EXPECT_NE(text.str().find("\"user_level\""), std::string::npos);
}

// The first manager stays the instance from the moment the second is added, before any frame has
// run. The second is removed without sending requests, so the total stays at the six of the first.
TEST_F(QuillManagerTest, ASecondCopyIsRemovedAndNeverStarts) {
    QuillManager& first = Add(TwoIdSetting(true));
    app.Step();
    QuillManager& second = Add(TwoIdSetting(true));
    EXPECT_EQ(QuillManager::Instance(), &first);
    // Taken while the second manager still exists, because the reference itself cannot tell
    // whether its object is gone.
    Ref<QuillManager> secondRef(second);
    app.Step(3);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(QuillManager::Instance(), &first);
    EXPECT_EQ(controls.ads().requests().size(), 6u);
}

// One activation is reported after the start and another on each return to the app. Going into the
// pause adds none, so the count goes 1, 1, 2.
TEST_F(QuillManagerTest, AppActivationsAreReportedAtCreationAndOnResume) {
    Add(TwoIdSetting(true));
    app.Step(2);
    EXPECT_EQ(controls.socialEvents().activations(), 1) << "once the service is initialized";
    app.engine().SendApplicationPause(true);
    EXPECT_EQ(controls.socialEvents().activations(), 1);
    app.engine().SendApplicationPause(false);
    EXPECT_EQ(controls.socialEvents().activations(), 2);
}

TEST(QuillSettingTest, ShippedAssetHasTheGamesOwnTwoUnitsPerSlot) {
    const QuillSetting s = QuillSetting::Shipped();
    EXPECT_EQ(s.objectName, "QuillSetting");
    EXPECT_EQ(s.bannerPosition, AdPosition::Bottom);
#if defined(NDEBUG) && !defined(TW_TEST_BUILD)
    // This branch needs an optimised build that is not marked as a test build; with TW_TEST_BUILD
    // defined, even an NDEBUG build expects the test-device setting.
    EXPECT_FALSE(s.isTestDevice) << "release builds are live";
#else
    EXPECT_TRUE(s.isTestDevice) << "debug builds ask for test ads and send no analytics";
#endif
    // The local ad network is the game's own: its ids are plain names of ours, never another
    // network's published units.
    EXPECT_EQ(s.appId, "tumbleweld-local");
    // One set is shared by the six lists, so an id repeated in another slot is caught as well as
    // one repeated within its own list.
    std::set<std::string> seen;
    for (const auto* list :
         {&s.banners, &s.popupExits, &s.popups, &s.openPopups, &s.videos, &s.x2Videos}) {
        EXPECT_GE(list->size(), 2u);
        for (const std::string& id : *list) {
            // rfind with position 0 looks at the start of the text alone, which makes this a
            // prefix check.
            EXPECT_EQ(id.rfind("tumbleweld-local/", 0), 0u) << id;
            EXPECT_EQ(id.find("ca-app-pub"), std::string::npos) << id;
            EXPECT_TRUE(seen.insert(id).second) << id << " serves one slot only";
        }
    }
    // The front id of a list is the one its slot requests first, so these are the units asked for
    // when nothing fails.
    EXPECT_EQ(s.banners.front(), "tumbleweld-local/banner");
    EXPECT_EQ(s.popups.front(), "tumbleweld-local/interstitial");
    EXPECT_EQ(s.videos.front(), "tumbleweld-local/rewarded");
    EXPECT_NE(s.houseMessage.find("Tumbleweld"), std::string::npos);
    EXPECT_TRUE(QuillSetting{}.isTestDevice) << "a new asset starts as a test device";
}

TEST(ServiceManagersTest, StartUpManagersLiveThroughSceneLoads) {
    Rig rig;
    // The scene is empty, so any manager found after the load must have lived through it and was
    // not made again by the scene.
    SceneManager::Register("ServiceManagersTestScene", [](Scene&) {});
    AddServiceManagers(GameObject::Create("Services"), /*developerKeys=*/false);
    rig.app.Step(2);
    rig.app.LoadScene("ServiceManagersTestScene");
    rig.app.Step(2);
    QuillManager* quill = QuillManager::Instance();
    ASSERT_NE(quill, nullptr);
    // Still the six requests of the first start: a manager created again by the scene change would
    // have added six more.
    EXPECT_EQ(rig.controls.ads().requests().size(), 6u);
    ASSERT_NE(AdsManger::InstanceIfExists(), nullptr);
    IAPManager* iap = IAPManager::InstanceIfExists();
    ASSERT_NE(iap, nullptr);
    EXPECT_TRUE(iap->IsInitialized());
    EXPECT_EQ(quill->gameObject().parent(), iap->gameObject().parent());
}

}  // namespace
